/*
 * Exercises the string-list types through their public behaviour. TStringList is covered for
 * indexing, attached objects, names and values, line and delimited text, sorting and duplicates,
 * change notifications, assignment, and stream and file input and output. A minimal TStrings
 * subclass at the end checks that the base class can build those operations on a few storage
 * overrides. Two helpers flatten a list into a QStringList and fill a list from one, so each
 * expectation compares whole contents at once. Every test builds its own lists, so no state passes
 * between tests.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads each string through Strings(i) rather than any storage, so it works for any TStrings
// subclass, including PlainStrings below; an empty list gives an empty QStringList.
QStringList Items(const TStrings& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Strings(i);
    return out;
}

// Appends with Add, so on a sorted list the items land in sorted order and duplicates follow the
// list's duplicate setting rather than the given order.
void Fill(TStrings& list, const QStringList& items)
{
    for (const QString& s : items)
        list.Add(s);
}

} // namespace

TEST(StringList, AddInsertDeleteAndObjects)
{
    TStringList list;
    int x = 0;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.AddObject("c", &x), 1);
    list.Insert(0, "a");
    // Index 3 equals Count at this point, so inserting there appends; Insert accepts 0 through
    // Count inclusive.
    list.InsertObject(3, "d", &x);
    EXPECT_EQ(Items(list), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(list.Objects(2), &x);
    EXPECT_EQ(list.Objects(0), nullptr);
    EXPECT_EQ(list.IndexOfObject(&x), 2);
    // Replacing a string keeps the object attached at that index.
    list.SetStrings(2, "C");
    EXPECT_EQ(list.Objects(2), &x);
    // Trace: Delete(1) leaves a,C,d; Exchange(0,2) gives d,C,a; Move(0,1) takes d out and
    // reinserts it at 1, giving C,d,a. The object of d travels with it, which the check after the
    // items confirms.
    list.Delete(1);
    list.Exchange(0, 2);
    list.Move(0, 1);
    EXPECT_EQ(Items(list), QStringList({"C", "d", "a"}));
    EXPECT_EQ(list.Objects(1), &x);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, BadIndexesRaiseWithTheIndex)
{
    TStringList list;
    list.Add("a");
    // Runs the action and requires an EStringListError whose message carries the offending index;
    // an action that returns normally records a failure without stopping the remaining checks.
    const auto expectError = [](const std::function<void()>& action, int index) {
        try {
            action();
            ADD_FAILURE() << "no exception for " << index;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(index));
        }
    };
    expectError([&] { list.Strings(1); }, 1);
    expectError([&] { list.Strings(-1); }, -1);
    expectError([&] { list.SetStrings(2, "x"); }, 2);
    expectError([&] { list.Objects(3); }, 3);
    expectError([&] { list.SetObjects(1, nullptr); }, 1);
    expectError([&] { list.Insert(2, "x"); }, 2);
    expectError([&] { list.Delete(1); }, 1);
    expectError([&] { list.Names(1); }, 1);
    expectError([&] { list.ValueFromIndex(-1); }, -1);
    // For two-index operations the bad index of the pair is reported: 0 is valid here, so the
    // message names 1.
    expectError([&] { list.Exchange(0, 1); }, 1);
    expectError([&] { list.Move(0, 1); }, 1);
    expectError([&] { list.Move(-1, 0); }, -1);
    // None of the failed calls altered the list.
    EXPECT_EQ(Items(list), QStringList({"a"}));
}

TEST(StringList, IndexOfIgnoresCaseUnlessCaseSensitive)
{
    TStringList list;
    Fill(list, {"Alpha", "beta", "\u00c4rger"});
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    // Case folding covers non-ASCII letters too: the upper-case umlaut entry is found from its
    // lower-case form.
    EXPECT_EQ(list.IndexOf("\u00e4RGER"), 2);
    EXPECT_EQ(list.IndexOf("gamma"), -1);
    // After switching case sensitivity on, only exact matches count.
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
    EXPECT_EQ(list.IndexOf("beta"), 1);
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    Fill(list, {"Width=10", "noequals", "Empty=", "Key=a=b"});
    EXPECT_EQ(list.Names(0), "Width");
    // An entry without '=' has an empty name and an empty value; a value is everything after the
    // first '=', so later '=' signs stay in the value.
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    EXPECT_EQ(list.ValueFromIndex(3), "a=b");
    // Lookups by name ignore case, and a missing name gives the same empty result as a present
    // name with an empty value.
    EXPECT_EQ(list.Values("width"), "10");
    EXPECT_EQ(list.Values("Empty"), "");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.IndexOfName("KEY"), 3);
    EXPECT_EQ(list.IndexOfName("noequals"), -1);

    // SetValues replaces an existing entry in place, appends Name=Value for a new name, deletes
    // the entry when given an empty value, and does nothing for an absent name with an empty
    // value; the expected list shows all four outcomes.
    list.SetValues("Width", "20");
    list.SetValues("Height", "5");
    list.SetValues("Key", "");
    list.SetValues("Absent", "");
    EXPECT_EQ(Items(list), QStringList({"Width=20", "noequals", "Empty=", "Height=5"}));
}

TEST(StringList, TextJoinsWithCrLfAndSplitsEveryLineBreak)
{
    TStringList list;
    Fill(list, {"one", "", "three"});
    // Every line, the last included, is terminated with CR LF.
    EXPECT_EQ(list.Text(), "one\r\n\r\nthree\r\n");

    // SetText splits on CR LF, lone LF and lone CR alike; a trailing break adds no empty line, but
    // LF followed by CR counts as two breaks and so yields an empty second line. Surrounding
    // spaces are kept.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\r", {"a", ""}},
        {"  spaced  ", {"  spaced  "}},
    };
    for (const auto& c : cases) {
        // Each case replaces the whole contents, so leftovers from the previous case would show up
        // as extra items.
        list.SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(Items(list), c.lines) << c.text;
    }
}

TEST(StringList, CommaTextQuotesWhereNeeded)
{
    // An item is quoted when it contains a space, comma, quote or control character such as tab,
    // and embedded quotes are doubled. A list of one empty string is written as a quoted pair so
    // it differs from an empty list, while empty items among others stay bare.
    const struct {
        QStringList items;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"", "a", ""}, ",a,"},
        {{"tab\there"}, "\"tab\there\""},
    };
    for (const auto& c : cases) {
        TStringList list;
        Fill(list, c.items);
        EXPECT_EQ(list.CommaText(), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST(StringList, CommaTextParsing)
{
    // Unquoted text splits on commas and on spaces, with spaces around items dropped; consecutive
    // or trailing commas give empty items; a doubled quote inside quotes is one quote; an unclosed
    // quote runs to the end; text right after a closing quote starts a new item.
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"", {}},
        {"a,b,c", {"a", "b", "c"}},
        {"a b c", {"a", "b", "c"}},
        {"  a ,  b  ", {"a", "b"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {",,", {"", "", ""}},
        {"a,", {"a", ""}},
        {"\"\"", {""}},
        {"\"unclosed, text", {"unclosed, text"}},
        {"\"a\"b,c", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetCommaText(QString::fromLatin1(c.text));
        EXPECT_EQ(Items(list), c.items) << c.text;
    }
}

TEST(StringList, CommaTextRoundTrips)
{
    TStringList list;
    // The items cover each quoting trigger, including an empty string and a leading space, so
    // equality after reparsing shows CommaText and SetCommaText invert each other for them.
    Fill(list, {"plain", "", "with space", "q\"uote", "comma,here", " lead"});
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_TRUE(back.Equals(list)) << list.CommaText().toStdString();
}

TEST(StringList, DelimitedTextWithOwnDelimiterQuoteAndStrictness)
{
    TStringList list;
    list.SetDelimiter(u';');
    list.SetQuoteChar(u'\'');
    // With ';' as delimiter and a single quote as quote character, an unquoted space still splits
    // "a b" while the quoted "c;d" stays whole; writing back joins with ';' and quotes only the
    // item holding the delimiter.
    list.SetDelimitedText("a b;'c;d';e");
    EXPECT_EQ(Items(list), QStringList({"a", "b", "c;d", "e"}));
    EXPECT_EQ(list.DelimitedText(), "a;b;'c;d';e");

    // Strict mode splits only on the delimiter: spaces stay inside items untrimmed, a trailing
    // delimiter gives a final empty item, and the spaced items are written back unquoted.
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(" a b ; c;");
    EXPECT_EQ(Items(list), QStringList({" a b ", " c", ""}));
    EXPECT_EQ(list.DelimitedText(), " a b ; c;");
    // CommaText keeps its own rules whatever the settings.
    EXPECT_EQ(list.CommaText(), "\" a b \",\" c\",");
    EXPECT_EQ(list.Delimiter(), u';');
}

TEST(StringList, SortedListsKeepOrderAndHandleDuplicates)
{
    TStringList list;
    list.SetSorted(true);
    // By default an equal string is dropped silently, and equality ignores case, so the later
    // "apple" is not added.
    Fill(list, {"pear", "Apple", "fig", "apple"});
    EXPECT_EQ(Items(list), QStringList({"Apple", "fig", "pear"})); // dupIgnore, case ignored
    // Adding an ignored duplicate returns the index of the existing equal entry.
    EXPECT_EQ(list.Add("APPLE"), 0);
    int index = -1;
    EXPECT_TRUE(list.Find("FIG", index));
    EXPECT_EQ(index, 1);
    // On a miss Find still sets index to the insertion point: "grape" falls between "fig" and
    // "pear", at 2.
    EXPECT_FALSE(list.Find("grape", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf("PEAR"), 2);
    EXPECT_EQ(list.IndexOf("kiwi"), -1);

    list.SetDuplicates(dupError);
    try {
        list.Add("pear");
        FAIL() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("String list does not allow duplicates"));
    }
    list.SetDuplicates(dupAccept);
    list.Add("fig");
    list.Add("Fig");
    // A duplicate goes before its equals, where Find points.
    EXPECT_EQ(Items(list), QStringList({"Apple", "Fig", "fig", "fig", "pear"}));
    EXPECT_TRUE(list.Find("FIG", index));
    EXPECT_EQ(index, 1);

    // A sorted list refuses operations that would place a string at a chosen position, and the
    // refused calls leave it unchanged.
    EXPECT_THROW(list.Insert(0, "z"), EStringListError);
    EXPECT_THROW(list.SetStrings(0, "z"), EStringListError);
    EXPECT_THROW(list.Move(0, 2), EStringListError);
    EXPECT_EQ(Items(list), QStringList({"Apple", "Fig", "fig", "fig", "pear"}));
}

TEST(StringList, SortingAndCaseSensitivity)
{
    TStringList list;
    Fill(list, {"b", "B", "a", "C", "A", "c"});
    // The default comparison ignores case and the sort is stable, so each pair keeps its input
    // order: b before B, A after a, C before c.
    list.Sort();
    EXPECT_EQ(Items(list), QStringList({"a", "A", "b", "B", "C", "c"})); // stable, case ignored
    list.SetCaseSensitive(true);
    // With case sensitivity on, lower case sorts before the upper case of the same letter, so C
    // and c swap.
    list.Sort();
    EXPECT_EQ(Items(list), QStringList({"a", "A", "b", "B", "c", "C"}));

    // Turning case sensitivity on re-sorts a sorted list so that Find stays right.
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetDuplicates(dupAccept);
    Fill(sorted, {"B", "b", "A", "a"});
    sorted.SetCaseSensitive(true);
    EXPECT_EQ(Items(sorted), QStringList({"a", "A", "b", "B"}));
    int index = -1;
    EXPECT_TRUE(sorted.Find("A", index));
    EXPECT_EQ(index, 1);
    // A miss reports false even though a case-insensitive match would have existed before.
    EXPECT_FALSE(sorted.Find("c", index));
}

TEST(StringList, CustomSortSeesTheListUnchanged)
{
    TStringList list;
    Fill(list, {"10", "9", "100", "1"});
    // The comparison receives the list and two indexes and reads the strings itself; a negative
    // result puts i first, so the numeric difference orders 9 before 10.
    list.CustomSort([](TStringList& l, int i, int j) { return l.Strings(i).toInt() - l.Strings(j).toInt(); });
    EXPECT_EQ(Items(list), QStringList({"1", "9", "10", "100"}));

    // Turning Sorted on re-sorts by string comparison, which places "9" after "100".
    list.SetSorted(true); // string order now
    EXPECT_EQ(Items(list), QStringList({"1", "10", "100", "9"}));
    // CustomSort on a sorted list leaves the order alone even with a reversing comparison.
    list.CustomSort([](TStringList& l, int i, int j) { return l.Strings(j).compare(l.Strings(i)); });
    EXPECT_EQ(Items(list), QStringList({"1", "10", "100", "9"})); // a sorted list keeps its order
}

TEST(StringList, ChangeNotificationsAndUpdates)
{
    TStringList list;
    int changing = 0, changed = 0;
    list.SetOnChanging([&](TStrings& sender) {
        EXPECT_EQ(&sender, &list);
        ++changing;
    });
    list.SetOnChange([&](TStrings&) { ++changed; });
    // Each single change fires both handlers once: three operations, three of each.
    list.Add("a");
    list.SetStrings(0, "b");
    list.Delete(0);
    EXPECT_EQ(changing, 3);
    EXPECT_EQ(changed, 3);

    // Nested BeginUpdate calls suppress notifications until the outer EndUpdate, which then fires
    // each handler once for the whole batch, taking both counts from 3 to 4.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("x");
    list.Add("y");
    list.EndUpdate();
    EXPECT_EQ(changed, 3);
    list.EndUpdate();
    EXPECT_EQ(changing, 4);
    EXPECT_EQ(changed, 4);

    // SetText counts as one change even though it clears and adds three lines.
    list.SetText("1\n2\n3");
    EXPECT_EQ(changed, 5);
    list.EndUpdate(); // unbalanced: ignored
    EXPECT_EQ(changed, 5);
}

TEST(StringList, AssignAddStringsAndEquals)
{
    int x = 0;
    TStringList source;
    source.SetDelimiter(u'|');
    source.AddObject("one", &x);
    source.Add("two");
    TStringList target;
    target.Add("old");
    // Assign replaces the old contents, copies the objects and also carries the delimiter setting.
    target.Assign(source);
    EXPECT_TRUE(target.Equals(source));
    EXPECT_EQ(target.Objects(0), &x);
    EXPECT_EQ(target.Delimiter(), u'|');
    // Assigning a list to itself leaves its two items intact.
    target.Assign(target);
    EXPECT_EQ(target.Count(), 2);

    // AddStrings appends without clearing first.
    target.AddStrings(source);
    EXPECT_EQ(Items(target), QStringList({"one", "two", "one", "two"}));
    EXPECT_FALSE(target.Equals(source));
    TStringList other;
    Fill(other, {"ONE", "two"});
    // Equals compares strings case-sensitively even though IndexOf ignores case by default.
    EXPECT_FALSE(other.Equals(source));
}

TEST(StringList, LoadDetectsByteOrderMarksAndFallsBackToAnsi)
{
    // Each case holds the same two lines in a different encoding; the first three start with a
    // byte-order mark and the last has none, so loading falls back to the single-byte Ansi
    // decoding.
    const struct {
        QByteArray bytes;
        TEncoding encoding;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF"
                    "\xC3\xA4\r\n\xE2\x82\xAC"),
            TEncoding::Utf8},
        {QByteArray("\xFF\xFE\xE4\0\r\0\n\0\xAC\x20", 10), TEncoding::Unicode},
        {QByteArray("\xFE\xFF\0\xE4\0\n\x20\xAC", 8), TEncoding::BigEndianUnicode},
        {QByteArray("\xE4\r\x80"), TEncoding::Ansi},
    };
    for (const auto& c : cases) {
        TBytesStream stream(c.bytes);
        TStringList list;
        list.LoadFromStream(stream);
        EXPECT_EQ(Items(list), QStringList({"\u00e4", "\u20ac"})) << c.bytes.toHex().constData();

        // Saving keeps the encoding and its byte-order mark.
        TBytesStream saved;
        // Saving reuses the encoding found on load, so the output is exactly that encoding's
        // preamble followed by the encoded text.
        list.SaveToStream(saved);
        TStringList reloaded;
        // Loading reads from the current position, as the next test shows, so the stream is
        // rewound first.
        saved.SetPosition(0);
        reloaded.LoadFromStream(saved);
        EXPECT_TRUE(reloaded.Equals(list));
        EXPECT_EQ(saved.Bytes().startsWith(EncodingPreamble(c.encoding)), true);
        EXPECT_EQ(
            saved.Bytes().size(), EncodingPreamble(c.encoding).size() + EncodeText(list.Text(), c.encoding).size());
    }
}

TEST(StringList, LoadReadsFromThePositionAndHonoursAGivenEncoding)
{
    TBytesStream stream(QByteArray("skip\xC3\xA4"));
    // Position 4 skips the leading bytes; loading starts there rather than at the beginning of the
    // stream.
    stream.SetPosition(4);
    TStringList list;
    list.LoadFromStream(stream, TEncoding::Utf8);
    EXPECT_EQ(Items(list), QStringList({"\u00e4"}));

    TBytesStream withBom(QByteArray("\xEF\xBB\xBFx"));
    // With UTF-8 given explicitly, a matching byte-order mark is still skipped rather than read as
    // text.
    list.LoadFromStream(withBom, TEncoding::Utf8);
    EXPECT_EQ(Items(list), QStringList({"x"}));
}

TEST(StringList, SaveChoosesAnsiUnlessACharacterWouldBeLost)
{
    TStringList ansi;
    // Both characters have a single-byte Ansi form, so saving picks Ansi and writes no preamble.
    Fill(ansi, {"caf\u00e9", "\u20ac"});
    TBytesStream out;
    ansi.SaveToStream(out);
    EXPECT_EQ(out.Bytes(), QByteArray("caf\xE9\r\n\x80\r\n"));

    TStringList wide;
    // This character has no Ansi byte, so saving switches to UTF-8 with its byte-order mark.
    wide.Add("\u4e2d");
    TBytesStream utf8;
    wide.SaveToStream(utf8);
    EXPECT_EQ(utf8.Bytes(), QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD\r\n"));

    TBytesStream forced;
    // Forcing Ansi replaces the unrepresentable character with '?'.
    wide.SaveToStream(forced, TEncoding::Ansi);
    EXPECT_EQ(forced.Bytes(), QByteArray("?\r\n"));
}

TEST(StringList, FilesRoundTripAndMissingFilesRaise)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("list.txt");
    TStringList list;
    Fill(list, {"first", "zweite \u00fc"});
    // Saved as Unicode; LoadFromFile detects that from the byte-order mark without being told.
    list.SaveToFile(name, TEncoding::Unicode);
    TStringList loaded;
    loaded.LoadFromFile(name);
    EXPECT_TRUE(loaded.Equals(list));
    // A missing file raises EFOpenError and a path in a nonexistent directory raises
    // EFCreateError; neither failed call disturbs the lists.
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath("absent.txt")), EFOpenError);
    EXPECT_THROW(list.SaveToFile(dir.filePath("no/dir.txt")), EFCreateError);
    EXPECT_TRUE(loaded.Equals(list));
}

TEST(StringList, ComparisonThatChangesTheListCannotBreakTheSort)
{
    TStringList list;
    Fill(list, {"c", "a", "b", "d"});
    // The comparison deletes items mid-sort and guards against indexes past the shrinking count;
    // the list still ends with all four items, so deletions made by the comparison do not survive
    // the sort.
    list.CustomSort([](TStringList& l, int i, int j) {
        if (l.Count() > 2)
            l.Delete(l.Count() - 1);
        return i < l.Count() && j < l.Count() ? l.Strings(i).compare(l.Strings(j)) : 0;
    });
    EXPECT_EQ(list.Count(), 4);
    for (const char* s : {"a", "b", "c", "d"})
        EXPECT_GE(list.IndexOf(s), 0) << s;
}

namespace {

// The smallest list a derived class can write: strings only, no objects.
class PlainStrings : public TStrings {
public:
    // Count, Clear, Delete, Insert and Get are the storage this subclass supplies; the test below
    // relies on the base class to build everything else from them.
    int Count() const override { return static_cast<int>(FLines.size()); }
    void Clear() override { FLines.clear(); }
    void Delete(int index) override { FLines.removeAt(Checked(index)); }
    // Accepts 0 through Count inclusive, so index Count appends.
    void Insert(int index, const QString& s) override
    {
        if (index < 0 || index > Count())
            throw EStringListError(QStringLiteral("bad index"));
        FLines.insert(index, s);
    }

    // Counts only update starts, since SetUpdateState with false adds nothing; a positive value
    // shows the base class opened at least one update.
    int FUpdates = 0;

protected:
    QString Get(int index) const override { return FLines.at(Checked(index)); }
    void SetUpdateState(bool updating) override { FUpdates += updating ? 1 : 0; }

private:
    // Shared bounds check for Get and Delete; returns the index unchanged so it can be used
    // inline.
    int Checked(int index) const
    {
        if (index < 0 || index >= Count())
            throw EStringListError(QStringLiteral("bad index"));
        return index;
    }

    QStringList FLines;
};

} // namespace

TEST(StringsBase, BehaviourOverTheCoreOperations)
{
    PlainStrings list;
    int x = 0;
    list.SetCommaText("a,b,\"c d\"");
    EXPECT_EQ(Items(list), QStringList({"a", "b", "c d"}));
    list.SetStrings(1, "B");
    list.Exchange(0, 2);
    list.Move(0, 1);
    EXPECT_EQ(Items(list), QStringList({"B", "c d", "a"}));
    // AddObject returns the new index 3, but the object is dropped.
    EXPECT_EQ(list.AddObject("e", &x), 3);
    EXPECT_EQ(list.Objects(3), nullptr); // this list keeps no objects
    EXPECT_EQ(list.IndexOf("C D"), 1);
    // SetValues appends "k=v", and Values finds it by name regardless of case.
    list.SetValues("k", "v");
    EXPECT_EQ(list.Values("K"), "v");
    // A positive count shows at least one base-class operation wrapped its work in an update.
    EXPECT_GT(list.FUpdates, 0);
    EXPECT_THROW(list.SetStrings(9, "z"), EStringListError);
    EXPECT_EQ(list.Text(), "B\r\nc d\r\na\r\ne\r\nk=v\r\n");

    // Assign accepts any TStrings as source, not only another TStringList.
    TStringList copy;
    copy.Assign(list);
    EXPECT_TRUE(copy.Equals(list));
}
