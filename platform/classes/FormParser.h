// The parsed form text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The parsed form text: objects with their property assignments and children. The
// parser checks only the syntax; TReader gives the values their meaning.

enum TValueType {
    vaInteger,
    vaFloat,
    vaString,
    vaIdent, // also True, False, nil, handler names and dotted references
    vaSet,
    vaList,
    vaCollection,
    vaBinary
};

struct TFormProperty;

struct TFormItem {
    int Line = 0;
    std::vector<TFormProperty> Properties;
};

struct TFormValue {
    TValueType Type = vaInteger;
    int Line = 0;
    std::int64_t Integer = 0;
    double Float = 0;
    QString Text;                  // string, identifier
    QStringList SetItems;          // set
    std::vector<TFormValue> Items; // list
    std::vector<TFormItem> CollectionItems;
    QByteArray Binary;
};

struct TFormProperty {
    QString Name; // dotted path: Font.Name
    int Line = 0;
    TFormValue Value;
};

enum TFormObjectKind { fkObject, fkInherited, fkInline };

struct TFormObject {
    TFormObjectKind Kind = fkObject;
    QString Name;
    QString ClassName;
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
};

// How deep form text nests: objects below the top-level object, and values (lists,
// collections) inside a property. Deeper text is refused, and the writer refuses to write it.
constexpr int MaxFormNesting = 200;

// Parses one or more top-level objects. Raises EParserError "<problem> on line <n>".
std::vector<TFormObject> ParseFormText(const QString& text);
