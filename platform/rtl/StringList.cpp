// A list of strings, each with an untyped object pointer.
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MergeSort.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <numeric>

namespace {

const char* const SDuplicateString = "String list does not allow duplicates";
const char* const SSortedListError = "Operation not allowed on sorted list";
// The first '=' in a string splits name from value, so "a=b=c" has name "a" and value "b=c";
// Names, ValueFromIndex and IndexOfName all search for it.
const QChar kNameValueSeparator = u'=';
// Text writes this after every string, the last one included.
const QString kLineBreak = QStringLiteral("\r\n");

// Every character up to U+0020 counts as space, control characters included, so they also end
// unquoted items and cause quoting when joining.
bool IsSpace(QChar c) { return c <= u' '; }

// Reads a quoted string starting at text[pos] (the opening quote): a doubled quote
// stands for one; an unclosed string runs to the end. Leaves pos after it.
QString ExtractQuoted(const QString& text, qsizetype& pos, QChar quote)
{
    QString out;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c == quote) {
            // Two quotes in a row add one quote and reading goes on; a lone quote ends the string,
            // so "a""b" yields a"b.
            if (pos < text.size() && text.at(pos) == quote) {
                out.append(quote);
                ++pos;
            } else {
                break;
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

// The bytes from the stream's position to its end.
QByteArray ReadRest(TStream& stream)
{
    QByteArray bytes;
    // The stream is read in 64 KiB pieces until Read reports 0 bytes.
    char chunk[0x10000];
    for (;;) {
        const qint64 n = stream.Read(chunk, sizeof chunk);
        // A negative count raises EReadError and drops whatever was read so far.
        if (n < 0)
            throw EReadError(QString::fromLatin1(SReadError));
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<qsizetype>(n));
    }
}

} // namespace

// ---- TStrings ----

int TStrings::Add(const QString& s)
{
    // Appends by inserting at Count and reports that index.
    const int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const QString& s, void* object)
{
    // The object goes to the index Add reports, which need not be the end when a derived Add
    // places strings elsewhere.
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const QString& s, void* object)
{
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& strings)
{
    // The update bracket makes notifications fire once for the whole batch; the catch closes the
    // bracket before rethrowing so the update count never stays raised.
    BeginUpdate();
    try {
        for (int i = 0; i < strings.Count(); ++i)
            AddObject(strings.Get(i), strings.GetObject(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Assign(const TStrings& source)
{
    // Assigning a list to itself would clear the source before copying it.
    if (&source == this)
        return;
    BeginUpdate();
    try {
        Clear();
        FDelimiter = source.FDelimiter;
        FQuoteChar = source.FQuoteChar;
        FStrictDelimiter = source.FStrictDelimiter;
        // AddStrings goes through the virtual AddObject, so a sorted target applies its own order
        // and duplicate rules; the encoding of the last load is not copied.
        AddStrings(source);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Exchange(int index1, int index2)
{
    BeginUpdate();
    try {
        // The first string and object are saved before slot index1 is overwritten.
        const QString s = Get(index1);
        void* object = GetObject(index1);
        Put(index1, Get(index2));
        PutObject(index1, GetObject(index2));
        Put(index2, s);
        PutObject(index2, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    BeginUpdate();
    try {
        const QString s = Get(curIndex);
        void* object = GetObject(curIndex);
        // After Delete, newIndex counts positions in the shortened list.
        Delete(curIndex);
        InsertObject(newIndex, s, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool TStrings::Equals(const TStrings& strings) const
{
    if (Count() != strings.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        // Exact comparison, unlike IndexOf's CompareStrings; objects are not compared.
        if (Get(i) != strings.Get(i))
            return false;
    }
    return true;
}

int TStrings::IndexOf(const QString& s) const
{
    for (int i = 0; i < Count(); ++i) {
        // CompareStrings decides equality, so the base class matches regardless of case; the first
        // match wins.
        if (CompareStrings(Get(i), s) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString s = Get(i);
        const qsizetype p = s.indexOf(kNameValueSeparator);
        // Strings without '=' never match, and the name part goes through CompareStrings, so in
        // the base class "Key=1" matches the name "key".
        if (p >= 0 && CompareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(void* object) const
{
    for (int i = 0; i < Count(); ++i) {
        if (GetObject(i) == object)
            return i;
    }
    return -1;
}

QString TStrings::Names(int index) const
{
    const QString s = Get(index);
    const qsizetype p = s.indexOf(kNameValueSeparator);
    return p >= 0 ? s.left(p) : QString();
}

QString TStrings::Values(const QString& name) const
{
    const int index = IndexOfName(name);
    return index >= 0 ? ValueFromIndex(index) : QString();
}

void TStrings::SetValues(const QString& name, const QString& value)
{
    int index = IndexOfName(name);
    // An empty value only removes an existing entry; it never adds "name=".
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    // A missing name is appended; an existing entry is replaced in place through Put, keeping its
    // object.
    const QString entry = name + kNameValueSeparator + value;
    if (index < 0)
        Add(entry);
    else
        Put(index, entry);
}

QString TStrings::ValueFromIndex(int index) const
{
    const QString s = Get(index);
    const qsizetype p = s.indexOf(kNameValueSeparator);
    return p >= 0 ? s.mid(p + 1) : QString();
}

QString TStrings::Text() const
{
    // {"a", ""} gives "a\r\n\r\n"; an empty list gives an empty string.
    QString out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        out += kLineBreak;
    }
    return out;
}

void TStrings::SetText(const QString& text)
{
    BeginUpdate();
    try {
        Clear();
        qsizetype start = 0;
        // The loop stops at the end of the text, so a final break adds no empty string: "a\r\n"
        // gives one string and "" gives none.
        while (start < text.size()) {
            qsizetype end = start;
            while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
                ++end;
            Add(text.mid(start, end - start));
            // CR followed by LF is one break, but LF followed by CR is two, so "a\n\rb" gives "a",
            // "" and "b".
            if (end < text.size() && text.at(end) == u'\r')
                ++end;
            if (end < text.size() && text.at(end) == u'\n')
                ++end;
            start = end;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TStrings::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStrings::SetDelimitedText(const QString& text) { SplitDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter); }

QString TStrings::CommaText() const { return JoinDelimited(u',', u'"', false); }

void TStrings::SetCommaText(const QString& text) { SplitDelimited(text, u',', u'"', false); }

QString TStrings::JoinDelimited(QChar delimiter, QChar quote, bool strict) const
{
    // A single empty string is written as two quote characters so that reading it back yields one
    // empty string rather than none.
    if (Count() == 1 && Get(0).isEmpty())
        return QString(2, quote);
    QString out;
    for (int i = 0; i < Count(); ++i) {
        const QString s = Get(i);
        bool quoted = false;
        for (const QChar c : s) {
            // A string is quoted when it holds the quote, the delimiter or, outside strict mode,
            // any space-like character: a b becomes "a b".
            if (c == quote || c == delimiter || (!strict && IsSpace(c))) {
                quoted = true;
                break;
            }
        }
        if (i > 0)
            out += delimiter;
        out += quoted ? AnsiQuotedStr(s, quote) : s;
    }
    return out;
}

void TStrings::SplitDelimited(const QString& text, QChar delimiter, QChar quote, bool strict)
{
    BeginUpdate();
    try {
        Clear();
        const qsizetype n = text.size();
        qsizetype p = 0;
        // Outside strict mode, spaces around items are skipped; in strict mode they stay part of
        // the strings.
        const auto skipSpaces = [&] {
            if (!strict) {
                while (p < n && IsSpace(text.at(p)))
                    ++p;
            }
        };
        skipSpaces();
        while (p < n) {
            if (text.at(p) == quote) {
                Add(ExtractQuoted(text, p, quote));
            } else {
                const qsizetype start = p;
                // An unquoted item ends at the delimiter or, outside strict mode, at the first
                // space, so "a b,c" gives "a", "b" and "c".
                while (p < n && text.at(p) != delimiter && (strict || !IsSpace(text.at(p))))
                    ++p;
                Add(text.mid(start, p - start));
            }
            skipSpaces();
            // A delimiter at the very end adds an empty string ("a," gives "a" and ""); a leading
            // one yields an empty first item, since the unquoted branch then reads nothing (",a"
            // gives "" and "a").
            if (p < n && text.at(p) == delimiter) {
                if (p + 1 == n)
                    Add(QString()); // a trailing delimiter ends with an empty string
                ++p;
                skipSpaces();
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::LoadFromStream(TStream& stream) { LoadBytes(ReadRest(stream), TEncoding::Ansi, true); }

void TStrings::LoadFromStream(TStream& stream, TEncoding encoding) { LoadBytes(ReadRest(stream), encoding, false); }

void TStrings::LoadBytes(const QByteArray& bytes, TEncoding encoding, bool detect)
{
    int preamble = 0;
    if (detect) {
        // DetectEncoding picks the encoding from the byte-order mark, falling back to ANSI, and
        // stores the mark's length in preamble.
        encoding = DetectEncoding(bytes, TEncoding::Ansi, preamble);
    } else {
        const QByteArray bom = EncodingPreamble(encoding);
        // A byte-order mark is skipped only when it matches the requested encoding; other bytes
        // are decoded as they stand.
        if (!bom.isEmpty() && bytes.startsWith(bom))
            preamble = static_cast<int>(bom.size());
    }
    SetText(DecodeText(bytes.mid(preamble), encoding));
    // Recorded only after SetText succeeded, so the parameterless SaveToStream writes back in the
    // encoding that was read.
    FEncoding = encoding;
}

void TStrings::SaveToStream(TStream& stream) const
{
    TEncoding encoding = FEncoding;
    if (encoding == TEncoding::Ansi) {
        const QString text = Text();
        // A character AnsiByte cannot map becomes '?', so the decoded text differs from the
        // original whenever ANSI would lose something.
        if (AnsiDecode(AnsiEncode(text)) != text)
            encoding = TEncoding::Utf8; // ANSI would turn characters into '?'
    }
    SaveToStream(stream, encoding);
}

void TStrings::SaveToStream(TStream& stream, TEncoding encoding) const
{
    // The encoding's preamble comes first, then the encoded Text with CR LF after every string.
    const QByteArray bytes = EncodingPreamble(encoding) + EncodeText(Text(), encoding);
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TStrings::LoadFromFile(const QString& fileName)
{
    // The file stays open for other readers but not writers, and closes when the stream goes out
    // of scope.
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TStrings::LoadFromFile(const QString& fileName, TEncoding encoding)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream, encoding);
}

void TStrings::SaveToFile(const QString& fileName) const
{
    // fmCreate creates the file or replaces its contents; it closes when the stream goes out of
    // scope.
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

void TStrings::SaveToFile(const QString& fileName, TEncoding encoding) const
{
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream, encoding);
}

void TStrings::BeginUpdate()
{
    // SetUpdateState(true) runs before the count rises, while UpdateCount is still 0, so
    // TStringList's Changing handler fires; nested calls only raise the count.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // An unmatched EndUpdate is ignored, so the count never goes negative.
    if (FUpdateCount == 0)
        return;
    --FUpdateCount;
    // SetUpdateState(false) runs once the count is back at 0, so TStringList's Changed handler
    // fires for the whole bracket.
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::Put(int index, const QString& s)
{
    // The object is read before Delete discards it and is put back with the new string.
    void* object = GetObject(index);
    BeginUpdate();
    try {
        Delete(index);
        InsertObject(index, s, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// The base class stores no objects: reads give nullptr and PutObject discards its argument.
void* TStrings::GetObject(int) const { return nullptr; }

void TStrings::PutObject(int, void*) {}

void TStrings::SetUpdateState(bool) {}

// The base comparison ignores case.
int TStrings::CompareStrings(const QString& s1, const QString& s2) const { return AnsiCompareText(s1, s2); }

// ---- TStringList ----

void TStringList::Clear()
{
    // Clearing an empty list returns without notifications; shrink_to_fit also releases the
    // storage.
    if (FItems.empty())
        return;
    Changing();
    FItems.clear();
    FItems.shrink_to_fit();
    Changed();
}

void TStringList::Delete(int index)
{
    // The index is checked before Changing, so a bad index throws without firing OnChanging.
    CheckIndex(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Insert(int index, const QString& s)
{
    if (FSorted)
        throw EStringListError(QString::fromLatin1(SSortedListError));
    // index == Count is allowed and appends.
    if (index < 0 || index > Count())
        throw EStringListError(QString::fromLatin1(SListIndexError).arg(index));
    InsertItem(index, s, nullptr);
}

int TStringList::Add(const QString& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const QString& s, void* object)
{
    // On an unsorted list the string goes to the end; on a sorted one Find sets index to the match
    // or to the insertion point.
    int index = Count();
    if (FSorted && Find(s, index)) {
        // dupIgnore returns the existing index without adding, dupError throws, and dupAccept
        // falls through to insert before the match it found.
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EStringListError(QString::fromLatin1(SDuplicateString));
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FItems[index1], FItems[index2]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex)
{
    if (FSorted)
        throw EStringListError(QString::fromLatin1(SSortedListError));
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    Changing();
    // Both indices were checked against the old count, so after the erase newIndex is at most the
    // new size and the insert is in range.
    Item item = std::move(FItems[curIndex]);
    FItems.erase(FItems.begin() + curIndex);
    FItems.insert(FItems.begin() + newIndex, std::move(item));
    Changed();
}

int TStringList::IndexOf(const QString& s) const
{
    if (!FSorted)
        return TStrings::IndexOf(s);
    // A sorted list uses the binary search; -1 when Find reports no match.
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(const QString& s, int& index) const
{
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(FItems[mid].FString, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With dupAccept the search keeps narrowing to the left to reach the first match;
                // otherwise it stops at the first match it hits.
                if (FDuplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    // lo is the match or the insertion point: in {"a", "c"}, searching "b" moves lo to 1 on "a",
    // then hi to 0 on "c", giving index 1 and false.
    index = lo;
    return found;
}

void TStringList::Sort()
{
    // The comparison goes through CompareStrings, so the order follows CaseSensitive.
    CustomSort([](TStringList& list, int i, int j) {
        return list.CompareStrings(list.FItems[i].FString, list.FItems[j].FString);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare)
{
    // On a list already kept sorted the order is left as it is.
    if (!FSorted)
        SortItems(compare);
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    // Sort runs while FSorted is still false, since CustomSort does nothing on a sorted list;
    // unsorting only clears the flag and keeps the order.
    if (sorted)
        Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == FCaseSensitive)
        return;
    FCaseSensitive = caseSensitive;
    if (FSorted) {
        // Find needs the order of the new comparison.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

QString TStringList::Get(int index) const
{
    CheckIndex(index);
    return FItems[index].FString;
}

void TStringList::Put(int index, const QString& s)
{
    // Replacing a string could break the order Find depends on.
    if (FSorted)
        throw EStringListError(QString::fromLatin1(SSortedListError));
    CheckIndex(index);
    Changing();
    FItems[index].FString = s;
    Changed();
}

void* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return FItems[index].FObject;
}

void TStringList::PutObject(int index, void* object)
{
    CheckIndex(index);
    Changing();
    // Objects can change on a sorted list because they play no part in the order.
    FItems[index].FObject = object;
    Changed();
}

void TStringList::SetUpdateState(bool updating)
{
    // Called at the start of the first BeginUpdate and the end of the last EndUpdate, while
    // UpdateCount is 0, so each handler fires once per bracket.
    if (updating)
        Changing();
    else
        Changed();
}

int TStringList::CompareStrings(const QString& s1, const QString& s2) const
{
    // Case-sensitive comparison still orders by letters first and puts lower case before upper
    // case only on a tie.
    return FCaseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

void TStringList::Changing()
{
    // Suppressed while an update bracket is open; SetUpdateState fires it once instead.
    if (UpdateCount() == 0 && FOnChanging)
        FOnChanging(*this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && FOnChange)
        FOnChange(*this);
}

void TStringList::CheckIndex(int index) const
{
    // Valid indices run from 0 to Count - 1; the message carries the bad index.
    if (index < 0 || index >= Count())
        throw EStringListError(QString::fromLatin1(SListIndexError).arg(index));
}

void TStringList::InsertItem(int index, const QString& s, void* object)
{
    Changing();
    FItems.insert(FItems.begin() + index, Item{s, object});
    Changed();
}

void TStringList::SortItems(const TStringListSortCompare& compare)
{
    // Fewer than two items need no sorting and fire no notifications.
    if (FItems.size() < 2)
        return;
    Changing();
    // The comparison sees the list unchanged while the order is worked out; the order
    // is applied to a copy so that a comparison that changes the list cannot derail it.
    const std::vector<Item> items = FItems;
    // order starts as 0 .. n-1; the comparison receives these indices into FItems as they were
    // before sorting.
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    MergeSort<int>(order, [&](const int& a, const int& b) { return compare(*this, a, b); });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const int i : order)
        sorted.push_back(items[i]);
    // The swap installs the new order in one step.
    FItems.swap(sorted);
    Changed();
}
