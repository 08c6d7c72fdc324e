// Edit masks.
#include "platform/rtl/EditMask.h"

#include <QList>

#include <algorithm>

namespace {

constexpr QChar kFieldSeparator = u';';
constexpr QChar kEscape = u'\\';
constexpr QChar kNoSave = u'0';
constexpr QChar kDefaultBlank = u'_';
// The fields sit in the last four characters of a mask of at least that length.
constexpr qsizetype kFieldZone = 4;

bool Escaped(const QString& m, qsizetype i)
{
    return i > 0 && m.at(i - 1) == kEscape && !(i > 1 && m.at(i - 2) == kEscape);
}

enum class Case { None, Upper, Lower };

// One place of the laid-out text: a value character with its case, or a literal.
struct Place {
    bool input = false;
    Case letterCase = Case::None;
    QChar literal;
};

struct Plan {
    QList<Place> places;
    bool reverse = false;
};

Plan PlanOf(const QString& mask, const TFormatSettings& s)
{
    Plan plan;
    Case current = Case::None;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (MaskGetCharType(mask, i)) {
        case mcDirective:
            if (c == u'!') {
                plan.reverse = true;
            } else if (c == u'>') {
                current = i > 0 && mask.at(i - 1) == u'<' && !Escaped(mask, i - 1) ? Case::None : Case::Upper;
            } else if (c == u'<') {
                current = Case::Lower;
            }
            break;
        case mcMask:
        case mcMaskOpt: plan.places.append(Place{true, current, QChar()}); break;
        case mcIntlLiteral:
            plan.places.append(Place{false, Case::None, c == u':' ? s.TimeSeparator : s.DateSeparator});
            break;
        case mcLiteral: plan.places.append(Place{false, Case::None, c}); break;
        default: break;
        }
    }
    return plan;
}

QChar Cased(QChar c, Case letterCase)
{
    switch (letterCase) {
    case Case::Upper: return c.toUpper();
    case Case::Lower: return c.toLower();
    default: return c;
    }
}

// The value holds no literals: its characters fill the places in order (from the end
// with '!'), literals go in between, unfilled places become blanks and characters
// beyond the places stay where they fall.
QString FormatWithoutLiterals(const Plan& plan, const QString& value)
{
    QString out;
    const qsizetype n = plan.places.size();
    if (!plan.reverse) {
        qsizetype next = 0;
        for (const Place& p : plan.places) {
            if (!p.input)
                out += p.literal;
            else if (next < value.size())
                out += Cased(value.at(next++), p.letterCase);
            else
                out += u' ';
        }
        return out + value.mid(next);
    }
    qsizetype next = value.size();
    for (qsizetype k = n - 1; k >= 0; --k) {
        const Place& p = plan.places.at(k);
        if (!p.input)
            out.prepend(p.literal);
        else if (next > 0)
            out.prepend(Cased(value.at(--next), p.letterCase));
        else
            out.prepend(u' ');
    }
    return value.left(next) + out;
}

// The value holds the literals: each stretch between them is fitted to the places of
// its stretch of the mask, padded with blanks (leading ones with '!') or cut; the text
// has exactly the mask's places.
QString FormatWithLiterals(const Plan& plan, const QString& value)
{
    QString out;
    qsizetype from = 0;
    qsizetype k = 0;
    const qsizetype n = plan.places.size();
    while (k <= n) {
        qsizetype places = 0;
        while (k + places < n && plan.places.at(k + places).input)
            ++places;
        const bool atLiteral = k + places < n;
        // A literal missing from the value takes nothing: the stretch takes its places.
        qsizetype to = value.size();
        qsizetype next = value.size();
        if (atLiteral) {
            const qsizetype found = value.indexOf(plan.places.at(k + places).literal, from);
            to = found >= 0 ? found : std::min(from + places, value.size());
            next = found >= 0 ? found + 1 : to;
        }
        QString piece = value.mid(from, to - from);
        from = next;
        if (piece.size() > places)
            piece = plan.reverse ? piece.right(places) : piece.left(places);
        const qsizetype blanks = places - piece.size();
        const qsizetype first = plan.reverse ? blanks : 0;
        for (qsizetype j = 0; j < places; ++j) {
            const qsizetype at = j - first;
            out += at >= 0 && at < piece.size() ? Cased(piece.at(at), plan.places.at(k + j).letterCase) : QChar(u' ');
        }
        if (!atLiteral)
            break;
        out += plan.places.at(k + places).literal;
        k += places + 1;
    }
    return out;
}

} // namespace

TMaskCharType MaskGetCharType(const QString& m, qsizetype i)
{
    const qsizetype n = m.size();
    if (i < 0 || i >= n)
        return mcNone;
    const QChar c = m.at(i);
    const bool inFieldZone = n >= kFieldZone && i >= n - kFieldZone;
    if (Escaped(m, i))
        return mcLiteral;
    if (c == kFieldSeparator && inFieldZone)
        return mcFieldSeparator;
    if (inFieldZone && i > 0 && m.at(i - 1) == kFieldSeparator && !Escaped(m, i - 1))
        return mcField;
    switch (c.unicode()) {
    case ':':
    case '/': return mcIntlLiteral;
    case '!':
    case '>':
    case '<':
    case '\\': return mcDirective;
    case 'l':
    case 'a':
    case 'c':
    case '9':
    case '#': return mcMaskOpt;
    case 'L':
    case 'A':
    case 'C':
    case '0': return mcMask;
    default: return mcLiteral;
    }
}

bool MaskGetMaskSave(const QString& m)
{
    const qsizetype n = m.size();
    if (n < kFieldZone)
        return true;
    // The save field follows the first of the (at most two) separators.
    qsizetype save = -1;
    for (qsizetype i = n - 1; i >= n - kFieldZone - 1 && i >= 0; --i) {
        if (MaskGetCharType(m, i) == mcFieldSeparator)
            save = i;
    }
    if (save < 0 || save == n - 1)
        return true;
    return m.at(save + 1) != kNoSave;
}

QChar MaskGetMaskBlank(const QString& m)
{
    const qsizetype n = m.size();
    if (n < kFieldZone || MaskGetCharType(m, n - 2) != mcFieldSeparator)
        return kDefaultBlank;
    // A blank field needs a save field before it.
    if (MaskGetCharType(m, n - 3) == mcField || MaskGetCharType(m, n - 3) == mcFieldSeparator)
        return m.at(n - 1);
    return kDefaultBlank;
}

QString FormatMaskText(const QString& editMask, const QString& value, const TFormatSettings& settings)
{
    const Plan plan = PlanOf(editMask, settings);
    if (plan.places.isEmpty())
        return value;
    return MaskGetMaskSave(editMask) ? FormatWithLiterals(plan, value) : FormatWithoutLiterals(plan, value);
}
