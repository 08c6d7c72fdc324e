// The parsed form text.
#include "platform/classes/FormParser.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <cmath>
#include <limits>

namespace {

// Kinds of token; tkEnd is also the kind of a fresh TToken, so the token after the text's last one
// is an end token with the line reached.
enum TTokenKind { tkEnd, tkIdent, tkInteger, tkFloat, tkString, tkSymbol };

// One token of lookahead; only the field matching Kind is filled, as Text for identifiers and
// strings, Integer, Float or Symbol.
struct TToken {
    TTokenKind Kind = tkEnd;
    QString Text;
    std::int64_t Integer = 0;
    double Float = 0;
    QChar Symbol;
    int Line = 1;
};

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Returns -1 for any character that is not a hexadecimal digit, which ends the digit runs of "$"
// numbers, "#$" character codes and binary data.
int HexValue(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

class TFormParser {
public:
    // Reads the first token at once, so FToken always holds the token being looked at. FText is a
    // reference, so the text must outlive the parser.
    explicit TFormParser(const QString& text) : FText(text) { Next(); }

    std::vector<TFormObject> ParseAll()
    {
        std::vector<TFormObject> objects;
        // Every top-level object is read at depth 0; empty or blank text yields no object and the
        // error below.
        while (FToken.Kind != tkEnd)
            objects.push_back(ParseObject(0));
        if (objects.empty())
            Error(QStringLiteral("Object expected"));
        return objects;
    }

private:
    // Without a line, the current token's line is reported, so an error points at the token that
    // broke the rule.
    [[noreturn]] void Error(const QString& problem, int line = -1) const
    {
        throw EParserError(QStringLiteral("%1 on line %2").arg(problem).arg(line < 0 ? FToken.Line : line));
    }
    [[noreturn]] void Unexpected(const QString& expected) const
    {
        // At the end of text the message does not name what was expected.
        if (FToken.Kind == tkEnd)
            Error(QStringLiteral("Unexpected end of file"));
        Error(QStringLiteral("%1 expected").arg(expected));
    }

    bool IsKeyword(const char* word) const
    {
        return FToken.Kind == tkIdent && FToken.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char c) const { return FToken.Kind == tkSymbol && FToken.Symbol == QLatin1Char(c); }
    void ExpectSymbol(char c)
    {
        if (!IsSymbol(c))
            Unexpected(QStringLiteral("'%1'").arg(QLatin1Char(c)));
        Next();
    }
    QString ExpectIdent()
    {
        if (FToken.Kind != tkIdent)
            Unexpected(QStringLiteral("Identifier"));
        QString s = FToken.Text;
        Next();
        return s;
    }
    // Deeper input is refused rather than exhausting the stack.
    void CheckDepth(int depth) const
    {
        if (depth > MaxFormNesting)
            Error(QStringLiteral("Nesting too deep"));
    }

    // depth: the object's level below the top-level object.
    TFormObject ParseObject(int depth)
    {
        // Objects and values share one depth count: a child is one deeper than its object, an
        // object's own property value is one deeper than it, and each list or collection level
        // adds one more.
        CheckDepth(depth);
        TFormObject obj;
        obj.Line = FToken.Line;
        if (IsKeyword("object"))
            obj.Kind = fkObject;
        else if (IsKeyword("inherited"))
            obj.Kind = fkInherited;
        else if (IsKeyword("inline"))
            obj.Kind = fkInline;
        else
            Unexpected(QStringLiteral("'object'"));
        Next();
        // "object Button1: TButton" gives a name and a class; "object TButton" has only a class,
        // leaving the name empty.
        QString first = ExpectIdent();
        if (IsSymbol(':')) {
            Next();
            obj.Name = first;
            obj.ClassName = ExpectIdent();
        } else
            obj.ClassName = first;
        // ReadIdent joins dotted words into one identifier, so a dotted name or class has to be
        // refused here.
        if (obj.Name.contains(QLatin1Char('.')) || obj.ClassName.contains(QLatin1Char('.')))
            Error(QStringLiteral("Invalid object name"), obj.Line);
        // The position among an ancestor's children that a derived form's writer adds;
        // the components here take the order of the text.
        SkipIndex();
        // Properties must come before children: once a child is read, any word but "object",
        // "inherited", "inline" or "end" is an error. At the end of text ParseProperty raises
        // "Unexpected end of file".
        while (!IsKeyword("end")) {
            if (IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline"))
                obj.Children.push_back(ParseObject(depth + 1));
            else if (!obj.Children.empty())
                Unexpected(QStringLiteral("'end'"));
            else
                obj.Properties.push_back(ParseProperty(0));
        }
        Next();
        return obj;
    }

    // depth: the level of values the property is in, 0 for an object's own.
    TFormProperty ParseProperty(int depth)
    {
        TFormProperty prop;
        prop.Line = FToken.Line;
        // Checked here, not by ExpectIdent, so the message names a property name.
        if (FToken.Kind != tkIdent)
            Unexpected(QStringLiteral("Property name"));
        prop.Name = ExpectIdent();
        ExpectSymbol('=');
        prop.Value = ParseValue(depth + 1);
        return prop;
    }

    TFormValue ParseValue(int depth)
    {
        CheckDepth(depth);
        TFormValue v;
        v.Line = FToken.Line;
        switch (FToken.Kind) {
        case tkInteger:
            v.Type = vaInteger;
            v.Integer = FToken.Integer;
            Next();
            return v;
        case tkFloat:
            v.Type = vaFloat;
            v.Float = FToken.Float;
            Next();
            return v;
        case tkString:
            v.Type = vaString;
            v.Text = FToken.Text;
            Next();
            return v;
        case tkIdent:
            if (IsKeyword("end"))
                Unexpected(QStringLiteral("Value"));
            v.Type = vaIdent;
            v.Text = FToken.Text;
            Next();
            return v;
        // Unexpected never returns, so this case does not fall through; at tkEnd it always reports
        // the end of file.
        case tkEnd: Unexpected(QString());
        case tkSymbol: break;
        }
        // Sets are identifiers separated by commas: "[]" is empty and "[a, b]" has two items;
        // "[a,]" fails with "Identifier expected".
        if (IsSymbol('[')) {
            v.Type = vaSet;
            Next();
            if (!IsSymbol(']')) {
                for (;;) {
                    v.SetItems << ExpectIdent();
                    if (IsSymbol(']'))
                        break;
                    ExpectSymbol(',');
                }
            }
            Next();
        } else if (IsSymbol('(')) {
            v.Type = vaList;
            Next();
            // List items have no separators, as in "(1 'a' x)"; each is parsed one level deeper.
            while (!IsSymbol(')'))
                v.Items.push_back(ParseValue(depth + 1));
            Next();
        } else if (IsSymbol('<')) {
            v.Type = vaCollection;
            Next();
            while (!IsSymbol('>')) {
                if (!IsKeyword("item"))
                    Unexpected(QStringLiteral("'item'"));
                TFormItem item;
                item.Line = FToken.Line;
                Next();
                // The item's index in the collection it was written from; items are
                // added in the order of the text.
                SkipIndex();
                while (!IsKeyword("end"))
                    item.Properties.push_back(ParseProperty(depth + 1));
                Next();
                v.CollectionItems.push_back(std::move(item));
            }
            Next();
        } else if (IsSymbol('{')) {
            // Next consumed only the '{' itself, so ReadBinary starts on the raw characters after
            // it; the Next below then reads the token after '}'.
            v.Type = vaBinary;
            v.Binary = ReadBinary();
            Next();
        } else if (IsSymbol('-') || IsSymbol('+')) {
            // A signed non-finite float: -INF
            const bool negative = IsSymbol('-');
            Next();
            // Next makes '-' or '+' a number when a digit or '$' follows, so a sign reaches here
            // only before a word; only INF is taken, in any case.
            if (FToken.Kind != tkIdent || FToken.Text.compare(QLatin1String("INF"), Qt::CaseInsensitive) != 0)
                Unexpected(QStringLiteral("Number"));
            v.Type = vaFloat;
            v.Float = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
            Next();
        } else
            Unexpected(QStringLiteral("Value"));
        return v;
    }

    // An optional "[n]" after an object's class or an "item".
    void SkipIndex()
    {
        if (!IsSymbol('['))
            return;
        Next();
        if (FToken.Kind != tkInteger)
            Unexpected(QStringLiteral("Integer"));
        Next();
        ExpectSymbol(']');
    }

    // Called with '{' as the current token; leaves '}' as the current token's text end.
    QByteArray ReadBinary()
    {
        QByteArray bytes;
        // high holds the first digit of a pair until its second arrives: "{0A 1F}" gives the bytes
        // 10 and 31, blanks ignored between and inside pairs.
        int high = -1;
        for (;;) {
            if (FPos >= FText.size())
                Error(QStringLiteral("Unexpected end of file"));
            const QChar c = FText[FPos++];
            if (c == u'}')
                break;
            // Lines are counted here because binary data bypasses SkipBlanks.
            if (c == u'\n')
                ++FLine;
            if (c.isSpace())
                continue;
            const int h = HexValue(c);
            if (h < 0)
                Error(QStringLiteral("Invalid binary value"), FLine);
            if (high < 0)
                high = h;
            else {
                bytes.append(char(high * 16 + h));
                high = -1;
            }
        }
        // An odd number of digits leaves half a byte.
        if (high >= 0)
            Error(QStringLiteral("Invalid binary value"), FLine);
        return bytes;
    }

    // UTF-16 units of the identifier character at pos; 0 when there is none.
    qsizetype IdentCharSize(qsizetype pos, bool first) const
    {
        if (pos >= FText.size())
            return 0;
        const QChar c = FText[pos];
        if (c.isHighSurrogate() && pos + 1 < FText.size() && FText[pos + 1].isLowSurrogate())
            return IsFormIdentChar(QChar::surrogateToUcs4(c, FText[pos + 1]), first) ? 2 : 0;
        return IsFormIdentChar(c.unicode(), first) ? 1 : 0;
    }

    void SkipBlanks()
    {
        // Counting newlines here keeps FLine right for every token's line.
        while (FPos < FText.size() && FText[FPos].isSpace()) {
            if (FText[FPos] == u'\n')
                ++FLine;
            ++FPos;
        }
    }

    void Next()
    {
        SkipBlanks();
        FToken = TToken();
        // Set after the blanks, so a token's line is the one it starts on.
        FToken.Line = FLine;
        if (FPos >= FText.size())
            return;
        const QChar c = FText[FPos];
        // Identifier characters are tested first; numbers, strings and symbols are chosen only
        // when the character cannot start an identifier.
        if (IdentCharSize(FPos, true) > 0) {
            ReadIdent();
        } else if (IsDigit(c)
            || ((c == u'-' || c == u'+') && FPos + 1 < FText.size()
                && (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == u'$'))) {
            ReadNumber();
        } else if (c == u'$') {
            ReadNumber();
        } else if (c == u'\'' || c == u'#') {
            ReadString();
        } else {
            FToken.Kind = tkSymbol;
            FToken.Symbol = c;
            ++FPos;
        }
    }

    void ReadIdent()
    {
        const qsizetype start = FPos;
        for (;;) {
            for (qsizetype size = IdentCharSize(FPos, false); size > 0; size = IdentCharSize(FPos, false))
                FPos += size;
            // A dot joins the next word only when an identifier character can start it:
            // "Form2.Button1" is one token, while "Form2." stops before the dot.
            if (FPos < FText.size() && FText[FPos] == u'.' && IdentCharSize(FPos + 1, true) > 0)
                ++FPos;
            else
                break;
        }
        FToken.Kind = tkIdent;
        FToken.Text = FText.mid(start, FPos - start);
    }

    void ReadNumber()
    {
        const qsizetype start = FPos;
        bool negative = false;
        if (FText[FPos] == u'-' || FText[FPos] == u'+') {
            negative = FText[FPos] == u'-';
            ++FPos;
        }
        if (FPos < FText.size() && FText[FPos] == u'$') {
            ++FPos;
            const qsizetype digits = FPos;
            while (FPos < FText.size() && HexValue(FText[FPos]) >= 0)
                ++FPos;
            bool ok = false;
            // At most 16 hex digits, converted to unsigned and then to 64-bit signed with the sign
            // applied; "$" without digits fails conversion and raises "Invalid number".
            const quint64 u = FText.mid(digits, FPos - digits).toULongLong(&ok, 16);
            if (!ok || FPos - digits > 16)
                Error(QStringLiteral("Invalid number"));
            FToken.Kind = tkInteger;
            FToken.Integer = negative ? -std::int64_t(u) : std::int64_t(u);
            return;
        }
        while (FPos < FText.size() && IsDigit(FText[FPos]))
            ++FPos;
        bool isFloat = false;
        // A dot counts only with a digit after it; "12." leaves the dot, which the check below
        // rejects.
        if (FPos + 1 < FText.size() && FText[FPos] == u'.' && IsDigit(FText[FPos + 1])) {
            isFloat = true;
            ++FPos;
            while (FPos < FText.size() && IsDigit(FText[FPos]))
                ++FPos;
        }
        if (FPos < FText.size() && (FText[FPos] == u'e' || FText[FPos] == u'E')) {
            qsizetype p = FPos + 1;
            if (p < FText.size() && (FText[p] == u'-' || FText[p] == u'+'))
                ++p;
            // An exponent is taken only with digits, so "1e" leaves the 'e' as an identifier
            // character and is refused below.
            if (p < FText.size() && IsDigit(FText[p])) {
                isFloat = true;
                FPos = p;
                while (FPos < FText.size() && IsDigit(FText[FPos]))
                    ++FPos;
            }
        }
        // Taken before the suffix, so "1.5s" converts "1.5"; a suffix makes even "3d" a float of
        // 3.
        const QString text = FText.mid(start, FPos - start);
        // A type suffix: s single, c currency, d date; the value is as written.
        if (FPos < FText.size() && QStringLiteral("sScCdD").contains(FText[FPos])) {
            ++FPos;
            isFloat = true;
        }
        // A number glued to a word, such as "12px", or followed by a dot is one error instead of
        // two tokens.
        if (IdentCharSize(FPos, false) > 0 || (FPos < FText.size() && FText[FPos] == u'.'))
            Error(QStringLiteral("Invalid number"));
        bool ok = false;
        if (isFloat) {
            FToken.Kind = tkFloat;
            FToken.Float = text.toDouble(&ok);
        } else {
            FToken.Kind = tkInteger;
            FToken.Integer = text.toLongLong(&ok);
        }
        if (!ok)
            Error(QStringLiteral("Invalid number"));
    }

    // Quoted runs and #n characters, joined directly or by '+' across blanks.
    void ReadString()
    {
        QString s;
        for (;;) {
            if (FPos < FText.size() && FText[FPos] == u'\'') {
                ++FPos;
                for (;;) {
                    // A quoted run must close on its own line; lines are joined only by '+'.
                    if (FPos >= FText.size() || FText[FPos] == u'\n' || FText[FPos] == u'\r')
                        Error(QStringLiteral("Unterminated string"));
                    const QChar c = FText[FPos++];
                    if (c == u'\'') {
                        // A doubled quote stands for one: 'It''s' reads as It's.
                        if (FPos < FText.size() && FText[FPos] == u'\'') {
                            s += c;
                            ++FPos;
                            continue;
                        }
                        break;
                    }
                    s += c;
                }
            } else if (FPos < FText.size() && FText[FPos] == u'#') {
                ++FPos;
                int base = 10;
                if (FPos < FText.size() && FText[FPos] == u'$') {
                    base = 16;
                    ++FPos;
                }
                const qsizetype digits = FPos;
                while (FPos < FText.size() && (base == 16 ? HexValue(FText[FPos]) >= 0 : IsDigit(FText[FPos])))
                    ++FPos;
                bool ok = false;
                // "#13" is decimal, "#$0D" hexadecimal; codes above 0xFFFF are refused, as each
                // code becomes one UTF-16 unit.
                const uint code = FText.mid(digits, FPos - digits).toUInt(&ok, base);
                if (!ok || code > 0xFFFF)
                    Error(QStringLiteral("Invalid character code"));
                s += QChar(char16_t(code));
            } else {
                // A '+' continues the string on the next token.
                const qsizetype save = FPos;
                const int saveLine = FLine;
                SkipBlanks();
                // Adjacent pieces join directly ('a'#13'b'); across blanks only a '+' joins them,
                // and it must be followed by another quoted run or code.
                if (FPos < FText.size() && FText[FPos] == u'+') {
                    ++FPos;
                    SkipBlanks();
                    if (FPos < FText.size() && (FText[FPos] == u'\'' || FText[FPos] == u'#'))
                        continue;
                    Error(QStringLiteral("String expected"));
                }
                // Without '+', position and line go back so that Next skips the blanks itself and
                // gives the following token its own line.
                FPos = save;
                FLine = saveLine;
                break;
            }
        }
        FToken.Kind = tkString;
        FToken.Text = s;
    }

    const QString& FText;
    qsizetype FPos = 0;
    int FLine = 1;
    TToken FToken;
};

} // namespace

// The parser lives only for this call, so the text it refers to outlives it.
std::vector<TFormObject> ParseFormText(const QString& text) { return TFormParser(text).ParseAll(); }
