// The standard papers the printing back ends know by code, with media names and sizes.
#include "platform/printers/StandardPapers.h"

#include <cstdlib>
#include <cstring>

namespace {

// Sizes are portrait, width then height, in tenths of a millimetre. For example, Letter's 8.5 in
// is 215.9 mm, stored as 2159. Codes are unique, and the lookups below return the first entry in
// this order that matches.
constexpr TStandardPaper Papers[] = {
    {1, "Letter", "na_letter_8.5x11in", 2159, 2794},
    {3, "Tabloid", "na_ledger_11x17in", 2794, 4318},
    {5, "Legal", "na_legal_8.5x14in", 2159, 3556},
    {6, "Statement", "na_invoice_5.5x8.5in", 1397, 2159},
    {7, "Executive", "na_executive_7.25x10.5in", 1842, 2667},
    {8, "A3", "iso_a3_297x420mm", 2970, 4200},
    {9, "A4", "iso_a4_210x297mm", 2100, 2970},
    {11, "A5", "iso_a5_148x210mm", 1480, 2100},
    {12, "B4 (JIS)", "jis_b4_257x364mm", 2570, 3640},
    {13, "B5 (JIS)", "jis_b5_182x257mm", 1820, 2570},
    {14, "Folio", "na_foolscap_8.5x13in", 2159, 3302},
    {19, "Envelope #9", "na_number-9_3.875x8.875in", 984, 2254},
    {20, "Envelope #10", "na_number-10_4.125x9.5in", 1048, 2413},
    {21, "Envelope #11", "na_number-11_4.5x10.375in", 1143, 2635},
    {22, "Envelope #12", "na_number-12_4.75x11in", 1207, 2794},
    {23, "Envelope #14", "na_number-14_5x11.5in", 1270, 2921},
    {27, "Envelope DL", "iso_dl_110x220mm", 1100, 2200},
    {28, "Envelope C5", "iso_c5_162x229mm", 1620, 2290},
    {29, "Envelope C3", "iso_c3_324x458mm", 3240, 4580},
    {30, "Envelope C4", "iso_c4_229x324mm", 2290, 3240},
    {31, "Envelope C6", "iso_c6_114x162mm", 1140, 1620},
    {33, "Envelope B4", "iso_b4_250x353mm", 2500, 3530},
    {34, "Envelope B5", "iso_b5_176x250mm", 1760, 2500},
    {37, "Envelope Monarch", "na_monarch_3.875x7.5in", 984, 1905},
    {38, "Envelope Personal", "na_personal_3.625x6.5in", 921, 1651},
    {43, "Japanese Postcard", "jpn_hagaki_100x148mm", 1000, 1480},
    {66, "A2", "iso_a2_420x594mm", 4200, 5940},
    {70, "A6", "iso_a6_105x148mm", 1050, 1480},
};

} // namespace

// The span views the static table itself, so its entries and the pointers the lookups return stay
// valid for the whole program.
std::span<const TStandardPaper> StandardPapers() { return Papers; }

const TStandardPaper* StandardPaperByCode(int code)
{
    // A linear scan over the table; a code that is not in the table gives nullptr.
    for (const TStandardPaper& paper : Papers)
        if (paper.Code == code)
            return &paper;
    return nullptr;
}

const TStandardPaper* StandardPaperByMediaName(const char* mediaName)
{
    // A null name gives nullptr before strcmp sees it; otherwise the match is exact and
    // case-sensitive.
    if (!mediaName)
        return nullptr;
    for (const TStandardPaper& paper : Papers)
        if (std::strcmp(paper.MediaName, mediaName) == 0)
            return &paper;
    return nullptr;
}

const TStandardPaper* StandardPaperBySize(QSize size)
{
    // Each side may be off by up to 10 tenths (1 mm), and only portrait orientation is tried.
    // (2165, 2800) finds Letter, but landscape A4 (2970, 2100) finds nothing.
    for (const TStandardPaper& paper : Papers)
        if (std::abs(paper.Width - size.width()) <= 10 && std::abs(paper.Height - size.height()) <= 10)
            return &paper;
    return nullptr;
}
