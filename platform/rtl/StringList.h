// A list of strings, each with an untyped object pointer.
#pragma once

#include "platform/rtl/Encodings.h"

#include <QChar>
#include <QString>

#include <functional>
#include <vector>

class TStream;
class TStrings;
class TStringList;

using TStringsNotify = std::function<void(TStrings& sender)>;

// A list of strings, each with an untyped object pointer. Derived classes store the
// strings; this base builds names and values, text, delimited text and files on top.
class TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Insert(int index, const QString& s) = 0;

    virtual int Add(const QString& s);
    virtual int AddObject(const QString& s, void* object);
    void InsertObject(int index, const QString& s, void* object);
    void AddStrings(const TStrings& strings);
    // Replaces the contents (strings, objects, delimiter settings) with source's.
    virtual void Assign(const TStrings& source);
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);
    // Same strings in the same order, compared exactly.
    bool Equals(const TStrings& strings) const;

    virtual int IndexOf(const QString& s) const;
    int IndexOfName(const QString& name) const;
    int IndexOfObject(void* object) const;

    QString Strings(int index) const { return Get(index); }
    void SetStrings(int index, const QString& s) { Put(index, s); }
    void* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, void* object) { PutObject(index, object); }

    // "name=value" entries.
    QString Names(int index) const;
    QString Values(const QString& name) const;
    // An empty value removes the entry.
    void SetValues(const QString& name, const QString& value);
    QString ValueFromIndex(int index) const;

    // Every string followed by CR LF; setting splits at CR LF, LF and CR.
    QString Text() const;
    void SetText(const QString& text);

    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    // Delimited text with ',' and '"', spaces also separating.
    QString CommaText() const;
    void SetCommaText(const QString& text);
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar delimiter) { FDelimiter = delimiter; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar quoteChar) { FQuoteChar = quoteChar; }
    // When set, only the delimiter separates strings; spaces are kept.
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool strict) { FStrictDelimiter = strict; }

    // Loading reads from the stream's position to its end; a byte-order mark selects
    // UTF-8 or UTF-16, otherwise the text is ANSI. Saving uses the encoding of the
    // last load (writing its byte-order mark); when nothing was loaded, ANSI unless a
    // string holds a character ANSI cannot, then UTF-8.
    void LoadFromStream(TStream& stream);
    void LoadFromStream(TStream& stream, TEncoding encoding);
    void SaveToStream(TStream& stream) const;
    void SaveToStream(TStream& stream, TEncoding encoding) const;
    void LoadFromFile(const QString& fileName);
    void LoadFromFile(const QString& fileName, TEncoding encoding);
    void SaveToFile(const QString& fileName) const;
    void SaveToFile(const QString& fileName, TEncoding encoding) const;

    void BeginUpdate();
    void EndUpdate();

protected:
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& s);
    virtual void* GetObject(int index) const;
    virtual void PutObject(int index, void* object);
    // Called when the first BeginUpdate starts and the last EndUpdate ends.
    virtual void SetUpdateState(bool updating);
    virtual int CompareStrings(const QString& s1, const QString& s2) const;
    int UpdateCount() const { return FUpdateCount; }

private:
    void LoadBytes(const QByteArray& bytes, TEncoding encoding, bool detect);
    QString JoinDelimited(QChar delimiter, QChar quote, bool strict) const;
    void SplitDelimited(const QString& text, QChar delimiter, QChar quote, bool strict);

    int FUpdateCount = 0;
    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    bool FStrictDelimiter = false;
    TEncoding FEncoding = TEncoding::Ansi;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

// The string list that stores its strings; optionally kept sorted. Comparisons
// ignore case unless CaseSensitive is set.
class TStringList : public TStrings {
public:
    int Count() const override { return static_cast<int>(FItems.size()); }
    void Clear() override;
    void Delete(int index) override;
    // Raises EStringListError on a sorted list.
    void Insert(int index, const QString& s) override;
    int Add(const QString& s) override;
    int AddObject(const QString& s, void* object) override;
    void Exchange(int index1, int index2) override;
    // Raises EStringListError on a sorted list, before anything moves.
    void Move(int curIndex, int newIndex) override;
    int IndexOf(const QString& s) const override;

    // Binary search of a sorted list: answers whether s is present and the index of
    // its first occurrence or where it would be inserted.
    bool Find(const QString& s, int& index) const;
    // Both do nothing on a list that is kept sorted.
    void Sort();
    void CustomSort(const TStringListSortCompare& compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool caseSensitive);

    const TStringsNotify& OnChange() const { return FOnChange; }
    void SetOnChange(TStringsNotify handler) { FOnChange = std::move(handler); }
    const TStringsNotify& OnChanging() const { return FOnChanging; }
    void SetOnChanging(TStringsNotify handler) { FOnChanging = std::move(handler); }

protected:
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    void SetUpdateState(bool updating) override;
    int CompareStrings(const QString& s1, const QString& s2) const override;
    virtual void Changing();
    virtual void Changed();

private:
    struct Item {
        QString FString;
        void* FObject = nullptr;
    };

    void CheckIndex(int index) const;
    void InsertItem(int index, const QString& s, void* object);
    void SortItems(const TStringListSortCompare& compare);

    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
    TStringsNotify FOnChange;
    TStringsNotify FOnChanging;
};
