// Registers the data components and every persistent field class for streaming.
#include "platform/data/DataClasses.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/data/BinaryFields.h"
#include "platform/data/BooleanField.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/DateTimeFields.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/NumericFields.h"
#include "platform/data/Query.h"
#include "platform/data/StringFields.h"
#include "platform/data/Table.h"

// Must run before a form holding data components or persistent fields is streamed in.
void RegisterDataClasses()
{
    // Five components and 22 field classes; TBinaryField, base of the byte fields, is not among
    // them.
    RegisterClasses({&TDatabase::StaticClass(), &TQuery::StaticClass(), &TTable::StaticClass(),
        &TMemDataSet::StaticClass(), &TDataSource::StaticClass(), &TStringField::StaticClass(),
        &TWideStringField::StaticClass(), &TSmallintField::StaticClass(), &TIntegerField::StaticClass(),
        &TWordField::StaticClass(), &TAutoIncField::StaticClass(), &TLargeintField::StaticClass(),
        &TFloatField::StaticClass(), &TCurrencyField::StaticClass(), &TBCDField::StaticClass(),
        &TFMTBCDField::StaticClass(), &TBooleanField::StaticClass(), &TDateTimeField::StaticClass(),
        &TDateField::StaticClass(), &TTimeField::StaticClass(), &TSQLTimeStampField::StaticClass(),
        &TBytesField::StaticClass(), &TVarBytesField::StaticClass(), &TBlobField::StaticClass(),
        &TMemoField::StaticClass(), &TWideMemoField::StaticClass(), &TGraphicField::StaticClass()});
}
