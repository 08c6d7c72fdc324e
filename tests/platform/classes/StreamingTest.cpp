/*
 * Exercises component streaming end to end with the sample classes: writing forms as text, reading
 * text into new or existing roots, and checking values, defaults, references, event bindings,
 * nesting limits and error messages. Most tests build a form with NewForm and Add, pass it through
 * RoundTrip or the Write/Read functions, then look widgets up with Widget. Failure turns an
 * exception into a kind and a message so error cases can be listed as data. TSampleWidget::Live is
 * compared before and after a failed read to show that whatever was read was freed.
 */
#include "Samples.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streaming.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

class Streaming : public ::testing::Test {
protected:
    // Registration before each test lets the class names in the text resolve. Clearing gLoadedLog
    // means each test sees only its own Loaded calls.
    void SetUp() override
    {
        RegisterSamples();
        gLoadedLog.clear();
    }
};

struct TFormDeleter {
    // Roots read or created in the tests are held in a TFormPtr and released with Free when it
    // goes out of scope.
    void operator()(TComponent* c) const { Free(c); }
};
using TFormPtr = std::unique_ptr<TComponent, TFormDeleter>;

TSampleForm* NewForm(const QString& name = QStringLiteral("Form1"))
{
    // The form is created without an owner, so the caller owns it, normally through a TFormPtr.
    auto* form = new TSampleForm(nullptr);
    form->SetName(name);
    return form;
}

template <class T = TSampleWidget>
T* Add(TComponent* owner, const QString& name)
{
    // The owner holds the new component, so the returned raw pointer stays valid until the owner
    // or the component itself is freed.
    auto* w = new T(owner);
    w->SetName(name);
    return w;
}

TSampleWidget* Widget(TComponent* form, const char* name)
{
    // Searches the components owned by form for the name. Children nested by parent are found too,
    // since ownership and parenting are separate.
    return As<TSampleWidget>(form->FindComponent(QString::fromLatin1(name)));
}

// Writes form, reads the text into a new form of the same class, answers it.
TFormPtr RoundTrip(TComponent* form, QString* text = nullptr)
{
    // The new root's class comes from the written header, so it matches form's class. The optional
    // text lets a failed check print what was written.
    const QString written = WriteComponentText(form);
    if (text)
        *text = written;
    return TFormPtr(ReadComponentText(written));
}

template <class F>
std::pair<QString, QString> Failure(F&& f)
{
    // Specific types are caught first, so a parser or read error is reported under its own kind
    // rather than as "Exception". If f throws none of these, the result is "none" with an empty
    // message.
    try {
        f();
    } catch (const EParserError& e) {
        return {QStringLiteral("EParserError"), e.Message()};
    } catch (const EReadError& e) {
        return {QStringLiteral("EReadError"), e.Message()};
    } catch (const Exception& e) {
        return {QStringLiteral("Exception"), e.Message()};
    }
    return {QStringLiteral("none"), QString()};
}

} // namespace

TEST_F(Streaming, WritesTheTextFormat)
{
    // Expected output: only values that differ from their defaults are written, plus Big, which
    // has no default. Inner is written inside Label1 because Label1 is its parent, though the form
    // owns both.
    TFormPtr form(NewForm());
    TSampleWidget* w = Add(form.get(), "Label1");
    w->SetWidth(120);
    w->SetCaption(QStringLiteral("It's"));
    w->SetAlign(saClient);
    w->SetStyles({ssBold, ssUnderline});
    w->Font()->SetName(QStringLiteral("Courier New"));
    w->Lines()->Add(QStringLiteral("one"));
    w->Lines()->Add(QStringLiteral("two"));
    // The first column gets a title and the second keeps all defaults, so the output shows one
    // item with Title and one empty item.
    As<TSampleColumn>(w->Columns()->Add())->SetTitle(QStringLiteral("A"));
    w->Columns()->Add();
    TSampleWidget* child = Add(form.get(), "Inner");
    child->SetParentWidget(w);
    child->SetVisible(false);

    // Quotes are doubled ('It''s'), string lists go in parentheses with one entry per line, and
    // collections go in angle brackets with one item...end block each. Inner writes Visible =
    // False and no Checked, because its Checked is not stored while Visible is false.
    EXPECT_EQ(WriteComponentText(form.get()),
        QStringLiteral("object Form1: TSampleForm\n"
                       "  object Label1: TSampleWidget\n"
                       "    Width = 120\n"
                       "    Big = 0\n"
                       "    Align = saClient\n"
                       "    Styles = [ssBold, ssUnderline]\n"
                       "    Caption = 'It''s'\n"
                       "    Font.Name = 'Courier New'\n"
                       "    Lines.Strings = (\n"
                       "      'one'\n"
                       "      'two')\n"
                       "    Columns = <\n"
                       "      item\n"
                       "        Title = 'A'\n"
                       "      end\n"
                       "      item\n"
                       "      end>\n"
                       "    object Inner: TSampleWidget\n"
                       "      Big = 0\n"
                       "      Visible = False\n"
                       "    end\n"
                       "  end\n"
                       "end\n"));
}

TEST_F(Streaming, PropertyValuesRoundTrip)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 150 characters followed by a quote: a long value that must come back whole, with the quote
    // undoubled.
    const QString longText = QString(150, QLatin1Char('x')) + QStringLiteral("'end");
    struct Case {
        const char* what;
        std::function<void(TSampleWidget*)> set;
        std::function<bool(const TSampleWidget*)> check;
    } cases[] = {
        {"negative width", [](auto* w) { w->SetWidth(-5); }, [](auto* w) { return w->Width() == -5; }},
        {"largest int", [](auto* w) { w->SetWidth(INT_MAX); }, [](auto* w) { return w->Width() == INT_MAX; }},
        {"int64", [](auto* w) { w->SetBig(-(1LL << 50)); }, [](auto* w) { return w->Big() == -(1LL << 50); }},
        {"64-bit tag", [](auto* w) { w->SetTag(std::intptr_t(0x7FFFFFFFFFFFLL)); },
            [](auto* w) { return w->Tag() == std::intptr_t(0x7FFFFFFFFFFFLL); }},
        {"negative tag", [](auto* w) { w->SetTag(-3); }, [](auto* w) { return w->Tag() == -3; }},
        {"float", [](auto* w) { w->SetRatio(0.1); }, [](auto* w) { return w->Ratio() == 0.1; }},
        {"whole float", [](auto* w) { w->SetRatio(3); }, [](auto* w) { return w->Ratio() == 3; }},
        {"huge float", [](auto* w) { w->SetRatio(-1.25e300); }, [](auto* w) { return w->Ratio() == -1.25e300; }},
        {"not a number", [nan](auto* w) { w->SetRatio(nan); }, [](auto* w) { return std::isnan(w->Ratio()); }},
        {"minus infinity", [inf](auto* w) { w->SetRatio(-inf); }, [inf](auto* w) { return w->Ratio() == -inf; }},
        {"enumeration", [](auto* w) { w->SetAlign(saBottom); }, [](auto* w) { return w->Align() == saBottom; }},
        {"boolean", [](auto* w) { w->SetVisible(false); }, [](auto* w) { return !w->Visible(); }},
        {"set",
            [](auto* w) {
                w->SetStyles({ssItalic, ssStrikeOut});
            },
            [](auto* w) {
                return w->Styles() == TSampleStyles({ssItalic, ssStrikeOut});
            }},
        {"quotes", [](auto* w) { w->SetCaption(QStringLiteral("'a''b'")); },
            [](auto* w) { return w->Caption() == QStringLiteral("'a''b'"); }},
        {"control and accented characters",
            [](auto* w) { w->SetCaption(QStringLiteral("a\tb\r\nc\u00e9\u20ac\U0001F600")); },
            [](auto* w) { return w->Caption() == QStringLiteral("a\tb\r\nc\u00e9\u20ac\U0001F600"); }},
        {"long string", [longText](auto* w) { w->SetCaption(longText); },
            [longText](auto* w) { return w->Caption() == longText; }},
        {"nested persistent",
            [](auto* w) {
                w->Font()->SetSize(14);
                w->Font()->SetStyle({ssBold});
            },
            [](auto* w) {
                // Name must still be Arial: only Size and Style were written, and the read font
                // keeps its default name.
                return w->Font()->Size() == 14 && w->Font()->Style() == TSampleStyles({ssBold})
                    && w->Font()->Name() == QStringLiteral("Arial");
            }},
        {"strings",
            [](auto* w) {
                // An empty entry must survive, and "#2" must be written quoted so it is not read
                // back as a character code.
                w->Lines()->Add(QString());
                w->Lines()->Add(QStringLiteral("#2"));
            },
            [](auto* w) { return w->Lines()->Count() == 2 && w->Lines()->Strings(1) == QStringLiteral("#2"); }},
        {"collection",
            [](auto* w) {
                // The first column gets width 9, and the second stays at its defaults yet must
                // still be read back as an item, giving a count of 2.
                As<TSampleColumn>(w->Columns()->Add())->SetWidth(9);
                w->Columns()->Add();
            },
            [](auto* w) {
                return w->Columns()->Count() == 2 && As<TSampleColumn>(w->Columns()->Items(0))->Width() == 9;
            }},
        {"stored test off",
            [](auto* w) {
                // With Visible false, IsCheckedStored is false, so Checked is not written and the
                // read widget keeps the default false.
                w->SetChecked(true);
                w->SetVisible(false);
            },
            [](auto* w) { return !w->Checked(); }},
        {"stored test on", [](auto* w) { w->SetChecked(true); }, [](auto* w) { return w->Checked(); }},
    };
    // Each case uses a fresh form with one widget named W, so cases cannot affect each other. The
    // written text is printed when a check fails.
    for (const auto& c : cases) {
        TFormPtr form(NewForm());
        c.set(Add(form.get(), "W"));
        QString text;
        TFormPtr back = RoundTrip(form.get(), &text);
        TSampleWidget* w = Widget(back.get(), "W");
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_TRUE(c.check(w)) << c.what << "\n" << text.toStdString();
    }
}

TEST_F(Streaming, DefaultsAreLeftOut)
{
    TFormPtr form(NewForm());
    // TWideWidget's constructor sets Width to 300, its own declared default, so only Big (changed
    // to 1) is written.
    TWideWidget* wide = Add<TWideWidget>(form.get(), "Wide");
    wide->SetBig(1);
    QString text;
    TFormPtr back = RoundTrip(form.get(), &text);
    EXPECT_EQ(text, QStringLiteral("object Form1: TSampleForm\n  object Wide: TWideWidget\n    Big = 1\n  end\nend\n"));
    // The read widget gets 300 from its constructor, because no Width was in the text.
    EXPECT_EQ(As<TWideWidget>(back->FindComponent(QStringLiteral("Wide")))->Width(), 300);

    wide->SetWidth(100); // the ancestor's default is no default here
    EXPECT_TRUE(WriteComponentText(form.get()).contains(QStringLiteral("Width = 100")));
}

TEST_F(Streaming, EnumerationsAndBooleansReadWithoutRegardToCase)
{
    // Class names, identifiers and booleans match whatever their case, and "$FF" is read as
    // hexadecimal 255. When written again, the declared spelling saClient is used.
    TFormPtr form(ReadComponentText(QStringLiteral("object Form1: tsampleform\n"
                                                   "  object W: TSAMPLEWIDGET\n"
                                                   "    align = SACLIENT\n"
                                                   "    VISIBLE = false\n"
                                                   "    Styles = [SSBOLD, ssitalic]\n"
                                                   "    Width = $FF\n"
                                                   "  end\n"
                                                   "end\n")));
    TSampleWidget* w = Widget(form.get(), "W");
    EXPECT_EQ(w->Align(), saClient);
    EXPECT_FALSE(w->Visible());
    EXPECT_EQ(w->Styles(), TSampleStyles({ssBold, ssItalic}));
    EXPECT_EQ(w->Width(), 255);
    EXPECT_TRUE(WriteComponentText(form.get()).contains(QStringLiteral("Align = saClient")));
}

TEST_F(Streaming, StringsJoinPiecesAndCharacterCodes)
{
    // Pieces join into one string: 'ab', the codes 13 and 10 (CR LF), 'c', then after "+" the hex
    // code $41 ("A"), a doubled quote, and 'd', giving "ab\r\ncA'd".
    TFormPtr form(ReadComponentText(QStringLiteral("object Form1: TSampleForm\n"
                                                   "  object W: TSampleWidget\n"
                                                   "    Caption = \n"
                                                   "      'ab'#13#10'c' +\n"
                                                   "      #$41'''' +  'd'\n"
                                                   "  end\n"
                                                   "end\n")));
    EXPECT_EQ(Widget(form.get(), "W")->Caption(), QStringLiteral("ab\r\ncA'd"));
}

TEST_F(Streaming, ReferencesToComponentsDefinedLaterAreFixedUpBeforeLoaded)
{
    // First refers to Second, which is read later, so references are kept pending and resolved
    // after all components exist. Third's explicit nil leaves its partner null.
    TFormPtr form(ReadComponentText(QStringLiteral("object Form1: TSampleForm\n"
                                                   "  object First: TSampleWidget\n"
                                                   "    Partner = Second\n"
                                                   "  end\n"
                                                   "  object Second: TSampleWidget\n"
                                                   "    Partner = First\n"
                                                   "    object Third: TSampleWidget\n"
                                                   "      Partner = nil\n"
                                                   "    end\n"
                                                   "  end\n"
                                                   "end\n")));
    TSampleWidget* first = Widget(form.get(), "First");
    TSampleWidget* second = Widget(form.get(), "Second");
    TSampleWidget* third = Widget(form.get(), "Third");
    EXPECT_EQ(first->Partner(), second);
    EXPECT_EQ(second->Partner(), first);
    EXPECT_EQ(third->ParentWidget(), second);
    EXPECT_EQ(first->PartnerAtLoaded, QStringLiteral("Second"));
    // Loaded runs for the root first, then for the components in reading order, once each. First's
    // PartnerAtLoaded shows that fix-ups were done before Loaded.
    EXPECT_EQ(gLoadedLog, QStringList({"Form1", "First", "Second", "Third"}));
    for (auto* w : {first, second, third}) {
        EXPECT_EQ(w->LoadedCount, 1);
        // No Width appears in the text, so SetWidth never ran and StateAtWidth keeps its empty
        // initial value.
        EXPECT_TRUE(w->StateAtWidth.Empty());
        EXPECT_FALSE(w->ComponentState().Contains(csLoading));
        EXPECT_FALSE(w->ComponentState().Contains(csReading));
    }
    EXPECT_EQ(As<TSampleForm>(form.get())->LoadedCount, 1);

    // Freeing the partner clears the reference (free notification set by the setter).
    Free(second);
    // Freeing Second sent opRemove to First, which cleared its partner.
    EXPECT_EQ(first->Partner(), nullptr);
}

TEST_F(Streaming, LoadingAndReadingHoldWhileReading)
{
    TFormPtr form(ReadComponentText(QStringLiteral("object Form1: TSampleForm\n"
                                                   "  object W: TSampleWidget\n"
                                                   "    Width = 5\n"
                                                   "  end\n"
                                                   "end\n")));
    // SetWidth ran while Width was being read, so the state it recorded shows csLoading and
    // csReading. The root is no longer loading once the read returns.
    const TComponentState seen = Widget(form.get(), "W")->StateAtWidth;
    EXPECT_TRUE(seen.Contains(csLoading));
    EXPECT_TRUE(seen.Contains(csReading));
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
}

TEST_F(Streaming, ReferencesAcrossRootsOfOneLoader)
{
    // One reader for two roots keeps cross-root references pending. A's partner stays null after
    // the first read because Form2 does not exist yet.
    TReader reader;
    TFormPtr form1(reader.ReadRootComponent(QStringLiteral("object Form1: TSampleForm\n"
                                                           "  object A: TSampleWidget\n"
                                                           "    Partner = Form2.B\n"
                                                           "  end\n"
                                                           "end\n")));
    EXPECT_EQ(Widget(form1.get(), "A")->Partner(), nullptr);
    TFormPtr form2(reader.ReadRootComponent(QStringLiteral("object Form2: TSampleForm\n"
                                                           "  object B: TSampleWidget\n"
                                                           "    Partner = Form1.A\n"
                                                           "  end\n"
                                                           "end\n")));
    // EndLoading resolves both Form2.B and Form1.A now that this reader has read both roots.
    reader.EndLoading();
    EXPECT_EQ(Widget(form1.get(), "A")->Partner(), Widget(form2.get(), "B"));
    EXPECT_EQ(Widget(form2.get(), "B")->Partner(), Widget(form1.get(), "A"));

    QString text = WriteComponentText(form1.get());
    // A reference to another root's component is written qualified with that root's name.
    EXPECT_TRUE(text.contains(QStringLiteral("Partner = Form2.B"))) << text.toStdString();

    // This reader never read a root named Missing, so EndLoading throws EReadError naming the
    // reference, the component and property, and the line of the reference.
    TReader lonely;
    TFormPtr form3(lonely.ReadRootComponent(QStringLiteral("object Form3: TSampleForm\n"
                                                           "  object C: TSampleWidget\n"
                                                           "    Partner = Missing.B\n"
                                                           "  end\n"
                                                           "end\n")));
    const auto [kind, message] = Failure([&] { lonely.EndLoading(); });
    EXPECT_EQ(kind, QStringLiteral("EReadError"));
    EXPECT_EQ(message, QStringLiteral("Unresolved reference to Missing.B in C.Partner on line 3"));
}

TEST_F(Streaming, EventHandlersAreStoredAndBoundByName)
{
    TFormPtr form(NewForm());
    TSampleWidget* w = Add(form.get(), "Button1");
    // The third argument is the handler name that is written. The form's method table binds it
    // back on read.
    w->OnClick = TNotifyEvent(As<TSampleForm>(form.get()), &TSampleForm::Button1Click, QStringLiteral("Button1Click"));
    w->OnPrintWhen = TPrintWhenEvent([](TObject*, bool&) {}); // no name: not streamed
    QString text;
    TFormPtr back = RoundTrip(form.get(), &text);
    EXPECT_TRUE(text.contains(QStringLiteral("OnClick = Button1Click")));
    EXPECT_FALSE(text.contains(QStringLiteral("OnPrintWhen")));
    TSampleWidget* b = Widget(back.get(), "Button1");
    // Calling the read event runs Button1Click on the new form, which shows the name was bound to
    // the read form's method.
    b->OnClick(b);
    EXPECT_EQ(As<TSampleForm>(back.get())->Calls, QStringList({"Button1Click Button1"}));
    EXPECT_EQ(b->OnClick.HandlerName(), QStringLiteral("Button1Click"));
    // OnPrintWhen was not written, so the read widget has no handler for it.
    EXPECT_FALSE(b->OnPrintWhen.Assigned());
}

TEST_F(Streaming, DefinedValuesPresentAndAbsent)
{
    TFormPtr form(NewForm());
    TDefinedWidget* plain = Add<TDefinedWidget>(form.get(), "Plain");
    TDefinedWidget* full = Add<TDefinedWidget>(form.get(), "Full");
    full->Level = 3;
    full->Margin = 0.75;
    full->IsHeader = true;
    full->Id = sidExpr;
    full->Names = QStringList({"a", "b'c"});
    full->Data = QByteArray("\x00\x01\xfe\xff", 4) + QByteArray(40, 'z');
    full->Big64 = 1LL << 40;
    full->Note = QStringLiteral("n");
    full->Geometry[0] = 10;
    full->Geometry[1] = 20;
    full->Geometry[2] = 30;
    full->SetTag(77);
    // NaN compares unequal to 0.5, so Plain writes its Margin, and the text shows it as NAN.
    plain->Margin = std::numeric_limits<double>::quiet_NaN();
    QString text;
    TFormPtr back = RoundTrip(form.get(), &text);

    // Plain was added before Full and is written first, so the text between the two headers is
    // Plain's block only.
    const int plainAt = text.indexOf(QStringLiteral("object Plain"));
    const int fullAt = text.indexOf(QStringLiteral("object Full"));
    const QString plainText = text.mid(plainAt, fullAt - plainAt);
    // These values are written even at their initial values: their write flag is true, or, for
    // Margin, the NaN differs from 0.5.
    for (const char* always : {"Level = 0", "ID = sidNone", "GLeft = 0", "GWidth = 0", "Margin = NAN"})
        EXPECT_TRUE(plainText.contains(QLatin1String(always))) << always << "\n" << text.toStdString();
    // Each of these has a false write flag for Plain's values, and Legacy is never written.
    for (const char* absent : {"IsHeader", "Names", "Data", "Big64", "Note", "Legacy"})
        EXPECT_FALSE(plainText.contains(QLatin1String(absent))) << absent;
    // Binary is written as hexadecimal digits inside braces, starting on the line after the
    // opening brace.
    EXPECT_TRUE(text.contains(QStringLiteral("Data = {\n      0001FEFF7A"))) << text.toStdString();

    auto* p = As<TDefinedWidget>(back->FindComponent(QStringLiteral("Plain")));
    auto* f = As<TDefinedWidget>(back->FindComponent(QStringLiteral("Full")));
    // The NaN margin is read back from the NAN token.
    EXPECT_TRUE(std::isnan(p->Margin));
    EXPECT_FALSE(p->IsHeader);
    EXPECT_TRUE(p->Names.isEmpty());
    EXPECT_EQ(f->Level, 3);
    EXPECT_EQ(f->Margin, 0.75);
    EXPECT_TRUE(f->IsHeader);
    EXPECT_EQ(f->Id, sidExpr);
    EXPECT_EQ(f->Names, QStringList({"a", "b'c"}));
    EXPECT_EQ(f->Data, full->Data);
    EXPECT_EQ(f->Big64, 1LL << 40);
    EXPECT_EQ(f->Note, QStringLiteral("n"));
    EXPECT_EQ(f->Geometry[0], 10);
    EXPECT_EQ(f->Geometry[1], 20);
    EXPECT_EQ(f->Geometry[2], 30);
    // Tag 77 survives, although DefineProperties sets Tag to 0..2 while defining the geometry
    // values, because it restores the saved Tag.
    EXPECT_EQ(f->Tag(), 77);
}

TEST_F(Streaming, LegacyValuesAreReadAndDropped)
{
    // Legacy is read and discarded, ID is matched against TSampleId whatever its case, and an
    // empty list "()" gives empty Names.
    TFormPtr form(ReadComponentText(QStringLiteral("object Form1: TSampleForm\n"
                                                   "  object D: TDefinedWidget\n"
                                                   "    Legacy = dsOldDataSet\n"
                                                   "    ID = SIDDATA\n"
                                                   "    Names = ()\n"
                                                   "  end\n"
                                                   "end\n")));
    auto* d = As<TDefinedWidget>(form->FindComponent(QStringLiteral("D")));
    EXPECT_EQ(d->Id, sidData);
    EXPECT_TRUE(d->Names.isEmpty());
    EXPECT_FALSE(WriteComponentText(form.get()).contains(QStringLiteral("Legacy")));
}

// Form text as the class library writes it: floats with a type suffix, a child's
// position after its class and collection items with their index.
TEST_F(Streaming, ReadsTypeSuffixesChildPositionsAndItemIndexes)
{
    // Each ratio carries a float type suffix in either case, also on whole numbers, and reads as
    // the number without it.
    struct Case {
        const char* ratio;
        double value;
    } cases[] = {{"1.5s", 1.5}, {"12.5c", 12.5}, {"45000.5d", 45000.5}, {"-2.25S", -2.25}, {"3c", 3}, {"7D", 7}};
    for (const Case& c : cases) {
        // The child position "[1]" after a class and the item indexes are accepted. The two items
        // keep their order, and both widgets are found by name.
        TFormPtr form(ReadComponentText(QStringLiteral("object Form1: TSampleForm\n"
                                                       "  object B: TSampleWidget [1]\n"
                                                       "    Ratio = %1\n"
                                                       "    Columns = <\n"
                                                       "      item [0]\n"
                                                       "        Title = 'A'\n"
                                                       "      end\n"
                                                       "      item [1]\n"
                                                       "        Title = 'B'\n"
                                                       "      end>\n"
                                                       "  end\n"
                                                       "  object A: TSampleWidget [0]\n"
                                                       "  end\n"
                                                       "end\n")
                                            .arg(QLatin1String(c.ratio))));
        TSampleWidget* b = Widget(form.get(), "B");
        ASSERT_NE(b, nullptr) << c.ratio;
        EXPECT_EQ(b->Ratio(), c.value) << c.ratio;
        ASSERT_EQ(b->Columns()->Count(), 2);
        EXPECT_EQ(As<TSampleColumn>(b->Columns()->Items(1))->Title(), QStringLiteral("B"));
        EXPECT_NE(Widget(form.get(), "A"), nullptr);
    }
}

TEST_F(Streaming, MalformedTextNamesTheProblemAndLineAndFreesWhatWasRead)
{
    struct Case {
        const char* what;
        QString text;
        const char* kind;
        const char* message;
    } cases[] = {
        {"truncated", "object Form1: TSampleForm\n  object A: TSampleWidget\n    Width = 3\n", "EParserError",
            "Unexpected end of file on line 4"},
        {"unknown class",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n  end\n  object B: TNoSuchClass\n  end\nend\n",
            "EReadError", "Class TNoSuchClass not found on line 4"},
        {"unknown root class", "object Form1: TNoSuchForm\nend\n", "EReadError",
            "Class TNoSuchForm not found on line 1"},
        {"bad integer", "object Form1: TSampleForm\n  object A: TSampleWidget\n    Width = 'wide'\n  end\nend\n",
            "EReadError", "Invalid property value for A.Width on line 3"},
        {"integer out of range",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n    Width = 4294967296\n  end\nend\n", "EReadError",
            "Invalid property value for A.Width: Value 4294967296 out of range on line 3"},
        {"bad enumeration", "object Form1: TSampleForm\n  object A: TSampleWidget\n    Align = saLeft\n  end\nend\n",
            "EReadError", "Invalid property value for A.Align on line 3"},
        {"bad set element",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n\n    Styles = [ssBold, ssHuge]\n  end\nend\n",
            "EReadError", "Invalid property value for A.Styles on line 4"},
        {"bad boolean", "object Form1: TSampleForm\n  object A: TSampleWidget\n    Visible = 1\n  end\nend\n",
            "EReadError", "Invalid property value for A.Visible on line 3"},
        {"duplicate name",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n  end\n  object a: TSampleWidget\n  end\nend\n",
            "EReadError", "A component named a already exists on line 4"},
        {"invalid name",
            "object Form1: TSampleForm\n  object _A: TSampleWidget\n  end\n  object 9A: TSampleWidget\n  end\nend\n",
            "EParserError", "Invalid number on line 4"},
        {"name starting with a combining mark",
            "object Form1: TSampleForm\n  object \u0308A: TSampleWidget\n  end\nend\n", "EParserError",
            "Identifier expected on line 2"},
        {"name with a symbol", "object Form1: TSampleForm\n  object A\u20ac: TSampleWidget\n  end\nend\n",
            "EParserError", "Property name expected on line 2"},
        {"unknown property", "object Form1: TSampleForm\n  object A: TSampleWidget\n    Font.Colour = 3\n  end\nend\n",
            "EReadError", "Property A.Font.Colour does not exist on line 3"},
        {"unknown method", "object Form1: TSampleForm\n  object A: TSampleWidget\n    OnClick = Gone\n  end\nend\n",
            "EReadError", "Method Gone not found for A.OnClick on line 3"},
        {"handler of another signature",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n    OnClick = CheckPrint\n  end\nend\n",
            "EReadError",
            "Invalid property value for A.OnClick: Method CheckPrint does not fit event OnClick on line 3"},
        {"unresolved reference",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n    Partner = Nobody\n  end\nend\n", "EReadError",
            "Unresolved reference to Nobody in A.Partner on line 3"},
        {"reference of the wrong class",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n    Partner = Form1\n  end\nend\n", "EReadError",
            "Invalid property value for A.Partner on line 3"},
        {"unterminated string",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n    Caption = 'abc\n  end\nend\n", "EParserError",
            "Unterminated string on line 3"},
        {"bad binary", "object Form1: TSampleForm\n  object A: TDefinedWidget\n    Data = {\n      0A0G}\n  end\nend\n",
            "EParserError", "Invalid binary value on line 4"},
        {"odd binary", "object Form1: TSampleForm\n  object A: TDefinedWidget\n    Data = {0A0}\n  end\nend\n",
            "EParserError", "Invalid binary value on line 3"},
        {"defined value of the wrong type",
            "object Form1: TSampleForm\n  object A: TDefinedWidget\n    Level = 'x'\n  end\nend\n", "EReadError",
            "Invalid property value for A.Level on line 3"},
        {"defined list left unread",
            "object Form1: TSampleForm\n  object A: TDefinedWidget\n    Level = (1 2)\n  end\nend\n", "EReadError",
            "Invalid property value for A.Level on line 3"},
        {"class's own reader fails",
            "object Form1: TSampleForm\n  object A: TDefinedWidget\n    ID = vidNothing\n  end\nend\n", "Exception",
            "Cannot find vidNothing in TSampleId"},
        {"missing property value", "object Form1: TSampleForm\n  object A: TSampleWidget\n    Width =\n  end\nend\n",
            "EParserError", "Value expected on line 4"},
        {"text after the root", "object Form1: TSampleForm\nend\nobject Form2: TSampleForm\nend\n", "EReadError",
            "End of file expected on line 3"},
        {"property after children", "object Form1: TSampleForm\n  object A: TSampleWidget\n  end\n  Tag = 1\nend\n",
            "EParserError", "'end' expected on line 4"},
        {"deep nesting", QStringLiteral("object Form1: TSampleForm\n  Tag = ") + QString(300, QLatin1Char('(')),
            "EParserError", "Nesting too deep on line 2"},
        {"objects nested far too deep",
            QStringLiteral("object Form1: TSampleForm\n")
                + QStringLiteral("object A: TSampleWidget\n").repeated(100000),
            "EParserError", "Nesting too deep on line 202"},
        {"empty", "", "EParserError", "Object expected on line 1"},
        {"unknown float suffix", "object Form1: TSampleForm\n  object A: TSampleWidget\n    Ratio = 1.5x\n  end\nend\n",
            "EParserError", "Invalid number on line 3"},
        {"two float suffixes", "object Form1: TSampleForm\n  object A: TSampleWidget\n    Ratio = 1.5sd\n  end\nend\n",
            "EParserError", "Invalid number on line 3"},
        {"child position without number", "object Form1: TSampleForm\n  object A: TSampleWidget [x]\n  end\nend\n",
            "EParserError", "Integer expected on line 2"},
        {"unclosed item index",
            "object Form1: TSampleForm\n  object A: TSampleWidget\n    Columns = <\n      item [1\n      end>\n  "
            "end\nend\n",
            "EParserError", "']' expected on line 5"},
    };
    // Live is compared before and after each case to show that every widget created before the
    // error was freed, whatever point the read had reached.
    for (const auto& c : cases) {
        const int live = TSampleWidget::Live;
        // If a case read without error, the TFormPtr frees the root so the Live count still
        // matches.
        const auto [kind, message] = Failure([&] { TFormPtr f(ReadComponentText(c.text)); });
        EXPECT_EQ(kind, QString::fromLatin1(c.kind)) << c.what;
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(TSampleWidget::Live, live) << c.what;
    }
}

// Widgets nested as deep as form text goes, the deepest with values nested inside its
// properties, are written, read back whole and written again the same; one level more
// is refused by the writer, naming the widget, and leaves the form as it was.
TEST_F(Streaming, NestingAsDeepAsFormsGoIsWrittenAndReadAndDeeperIsRefused)
{
    TFormPtr form(NewForm());
    TSampleWidget* deepest = nullptr;
    // Builds a chain W1..W200: W1 has no parent and each later widget's parent is the previous
    // one, with the form owning all. The deepest widget is therefore MaxFormNesting levels down.
    for (int level = 1; level <= MaxFormNesting; ++level) {
        auto* w = Add(form.get(), QStringLiteral("W%1").arg(level));
        w->SetWidth(level);
        w->SetParentWidget(deepest);
        deepest = w;
    }
    // The deepest widget also gets a collection item and a string list entry, so nested values
    // inside it are written at the greatest depth.
    As<TSampleColumn>(deepest->Columns()->Add())->SetTitle(QStringLiteral("deepest"));
    deepest->Lines()->Add(QStringLiteral("line"));

    QString text;
    const TFormPtr read = RoundTrip(form.get(), &text);
    auto* w = Widget(read.get(), "W200");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Width(), MaxFormNesting);
    ASSERT_EQ(w->Columns()->Count(), 1);
    EXPECT_EQ(As<TSampleColumn>(w->Columns()->Items(0))->Title(), QStringLiteral("deepest"));
    ASSERT_EQ(w->Lines()->Count(), 1);
    EXPECT_EQ(w->Lines()->Strings(0), QStringLiteral("line"));
    // Counting up the parent chain from W200 to W1 gives 200, which shows the nesting was rebuilt
    // rather than flattened.
    int levels = 0;
    for (TSampleWidget* p = w; p; p = p->ParentWidget())
        ++levels;
    EXPECT_EQ(levels, MaxFormNesting);
    // Writing the read form gives the same text, so nothing was lost or reordered.
    EXPECT_EQ(WriteComponentText(read.get()), text);

    // W201 is one level past the limit. The writer refuses and names it, and W1 shows csWriting
    // was cleared even though writing failed.
    Add(form.get(), QStringLiteral("W201"))->SetParentWidget(deepest);
    EXPECT_EQ(Failure([&] { WriteComponentText(form.get()); }),
        std::make_pair(QStringLiteral("Exception"),
            QStringLiteral("W201 is nested more than 200 levels deep, deeper than a form reads")));
    EXPECT_FALSE(Widget(form.get(), "W1")->ComponentState().Contains(csWriting));
}

TEST_F(Streaming, FailedReadIntoAnExistingRootKeepsTheRootAndFreesTheRest)
{
    TFormPtr form(NewForm());
    Add(form.get(), "Kept");
    const int live = TSampleWidget::Live;
    // The read fails in New2, which is inside New1. Both new widgets are freed, Kept stays, the
    // root leaves csLoading, and no Loaded call was made.
    const auto [kind, message] = Failure([&] {
        ReadComponentText(QStringLiteral("object Form1: TSampleForm\n"
                                         "  object New1: TSampleWidget\n"
                                         "    object New2: TSampleWidget\n"
                                         "      Width = x\n"
                                         "    end\n"
                                         "  end\n"
                                         "end\n"),
            form.get());
    });
    EXPECT_EQ(message, QStringLiteral("Invalid property value for New2.Width on line 4"));
    EXPECT_EQ(TSampleWidget::Live, live);
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
    EXPECT_EQ(gLoadedLog, QStringList());

    // Reading into an existing root requires the header's class to match the root's class.
    EXPECT_EQ(Failure([&] { ReadComponentText(QStringLiteral("object X: TWideWidget\nend\n"), form.get()); }).second,
        QStringLiteral("Class TWideWidget does not match TSampleForm on line 1"));
}

TEST_F(Streaming, UnknownPropertiesCanBeSkipped)
{
    const QString text = QStringLiteral("object Form1: TSampleForm\n"
                                        "  object A: TSampleWidget\n"
                                        "    Colour = clRed\n"
                                        "    Width = 7\n"
                                        "    Align = saSideways\n"
                                        "  end\n"
                                        "end\n");
    {
        TReader reader;
        // Ignoring unknown properties skips Colour but not the bad Align value, which still throws
        // EReadError.
        reader.SetIgnoreUnknownProperties(true);
        EXPECT_THROW(reader.ReadRootComponent(text), EReadError); // a bad value is still an error
    }
    QStringList seen;
    TReader reader;
    // A handler that returns true lets the read go on past each error. Colour is skipped, Width is
    // read, and the bad Align leaves the default. Both messages are collected in text order.
    reader.SetOnError([&](const QString& message) {
        seen << message;
        return true;
    });
    TFormPtr form(reader.ReadRootComponent(text));
    EXPECT_EQ(Widget(form.get(), "A")->Width(), 7);
    EXPECT_EQ(Widget(form.get(), "A")->Align(), saNone);
    EXPECT_EQ(seen,
        QStringList({"Property A.Colour does not exist on line 3", "Invalid property value for A.Align on line 5"}));
}

TEST_F(Streaming, ReadIntoExistingRootAndInheritedComponents)
{
    TFormPtr form(NewForm(QStringLiteral("Other")));
    TSampleWidget* base = Add(form.get(), "Base");
    // An inherited header updates an existing root: it is renamed from Other to Form1. The
    // inherited Base is matched by name and changed in place, gets one Loaded call, and the new
    // Extra can refer to it.
    ReadComponentText(QStringLiteral("inherited Form1: TSampleForm\n"
                                     "  Tag = 4\n"
                                     "  inherited Base: TSampleWidget\n"
                                     "    Width = 9\n"
                                     "  end\n"
                                     "  object Extra: TSampleWidget\n"
                                     "    Partner = Base\n"
                                     "  end\n"
                                     "end\n"),
        form.get());
    EXPECT_EQ(form->Name(), QStringLiteral("Form1"));
    EXPECT_EQ(form->Tag(), 4);
    EXPECT_EQ(base->Width(), 9);
    EXPECT_EQ(base->LoadedCount, 1);
    EXPECT_EQ(Widget(form.get(), "Extra")->Partner(), base);

    // An inherited header that names a component the root does not own is an error, reported at
    // that header's line.
    EXPECT_EQ(Failure([&] {
        ReadComponentText(
            QStringLiteral("object Form1: TSampleForm\n  inherited Ghost: TSampleWidget\n  end\nend\n"), form.get());
    }).second,
        QStringLiteral("Inherited component Ghost not found on line 2"));
}

TEST_F(Streaming, StreamsCarryTheText)
{
    TFormPtr form(NewForm());
    Add(form.get(), "A")->SetCaption(QStringLiteral("\u00e9t\u00e9"));
    TMemoryStream stream;
    // Writing to the stream and rewinding to position 0 before reading lets the same stream be
    // read from its start.
    WriteComponentStream(stream, form.get());
    stream.SetPosition(0);
    TFormPtr back(ReadComponentStream(stream));
    EXPECT_EQ(Widget(back.get(), "A")->Caption(), QStringLiteral("\u00e9t\u00e9"));

    // Raw Windows-1252 bytes in a quoted string.
    TBytesStream ansi(
        QByteArray("object Form1: TSampleForm\n  object A: TSampleWidget\n    Caption = '\xe9\x80'\n  end\nend\n"));
    TFormPtr fromAnsi(ReadComponentStream(ansi));
    // The bytes are not valid UTF-8, and the test expects é and € from them.
    EXPECT_EQ(Widget(fromAnsi.get(), "A")->Caption(), QStringLiteral("\u00e9\u20ac"));
}

TEST_F(Streaming, CopyAndPasteRenamesAndKeepsReferencesAmongThePasted)
{
    TFormPtr form(NewForm());
    TSampleWidget* panel = Add(form.get(), "Panel1");
    TSampleWidget* label = Add(form.get(), "Label1");
    label->SetParentWidget(panel);
    TSampleWidget* var = Add(form.get(), "Var1");
    TSampleWidget* outside = Add(form.get(), "Outside");
    label->SetPartner(var);
    var->SetPartner(outside);

    // ComponentsToText writes each given component as its own object, and Label1 goes inside
    // Panel1 because Panel1 is its parent.
    const QString clip = ComponentsToText({panel, var});
    EXPECT_TRUE(clip.startsWith(QStringLiteral("object Panel1: TSampleWidget\n")));
    EXPECT_TRUE(clip.contains(QStringLiteral("  object Label1: TSampleWidget\n")));

    // Names that are already taken get the next free number, so Panel1 becomes Panel2, Label1
    // becomes Label2 and Var1 becomes Var2.
    std::vector<TComponent*> pasted = ComponentsFromText(clip, form.get(), nullptr);
    ASSERT_EQ(pasted.size(), 2u);
    auto* panel2 = As<TSampleWidget>(pasted[0]);
    auto* var2 = As<TSampleWidget>(pasted[1]);
    EXPECT_EQ(panel2->Name(), QStringLiteral("Panel2"));
    EXPECT_EQ(var2->Name(), QStringLiteral("Var2"));
    ASSERT_EQ(panel2->Children().size(), 1u);
    TSampleWidget* label2 = panel2->Children()[0];
    EXPECT_EQ(label2->Name(), QStringLiteral("Label2"));
    // Label1's partner Var1 was pasted too, so the copy's reference follows to Var2.
    EXPECT_EQ(label2->Partner(), var2);  // follows the pasted copy
    EXPECT_EQ(var2->Partner(), outside); // not pasted: the existing component
    // Seven components: Panel1, Label1, Var1 and Outside, plus the pasted Panel2, Label2 and Var2.
    EXPECT_EQ(form->ComponentCount(), 7);
    EXPECT_EQ(label2->LoadedCount, 1);

    // Into another form without those components: the dangling reference is dropped.
    TFormPtr other(NewForm(QStringLiteral("Form2")));
    // Form2 has no Var1, so the name is kept. It has no Outside either, so the partner is left
    // null.
    std::vector<TComponent*> again = ComponentsFromText(ComponentsToText({var}), other.get(), nullptr);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->Name(), QStringLiteral("Var1"));
    EXPECT_EQ(As<TSampleWidget>(again[0])->Partner(), nullptr);

    const int live = TSampleWidget::Live;
    // The second object's class is unknown, so the whole paste fails. X, already read, is freed
    // and Form2 keeps only the earlier Var1.
    EXPECT_THROW(
        ComponentsFromText(QStringLiteral("object X: TSampleWidget\nend\nobject Y: TNope\nend\n"), other.get()),
        EReadError);
    EXPECT_EQ(TSampleWidget::Live, live);
    EXPECT_EQ(other->ComponentCount(), 1);
}

// The components read meet each other in Loaded, not through insertion notices; a
// component that was there before hears of each, and after the read all hear of a new one.
TEST_F(Streaming, InsertionsAmongComponentsBeingReadReachOnlyTheOthers)
{
    TFormPtr form(NewForm());
    TSampleWidget* old = Add(form.get(), "Old");
    std::vector<TComponent*> read = ComponentsFromText(
        QStringLiteral("object A: TSampleWidget\nend\nobject B: TSampleWidget\nend\n"), form.get(), nullptr);
    ASSERT_EQ(read.size(), 2u);
    auto* a = As<TSampleWidget>(read[0]);
    auto* b = As<TSampleWidget>(read[1]);
    // Old hears one insert for each of A and B, while A and B hear none during the read.
    EXPECT_EQ(old->InsertsHeard, 2);
    EXPECT_EQ(a->InsertsHeard, 0);
    EXPECT_EQ(b->InsertsHeard, 0);

    Add(form.get(), "Later");
    // After the read, every widget hears of a newly added one.
    EXPECT_EQ(old->InsertsHeard, 3);
    EXPECT_EQ(a->InsertsHeard, 1);
    EXPECT_EQ(b->InsertsHeard, 1);

    // A form read whole: once read, its components hear of insertions again, also after
    // one of them went.
    TFormPtr whole(ReadComponentText(QStringLiteral("object Form2: TSampleForm\n"
                                                    "  object C: TSampleWidget\n"
                                                    "  end\n"
                                                    "  object D: TSampleWidget\n"
                                                    "  end\n"
                                                    "end\n")));
    Free(Widget(whole.get(), "D"));
    Add(whole.get(), "New");
    // C heard nothing during the read and nothing for D's removal, so only New counts.
    EXPECT_EQ(Widget(whole.get(), "C")->InsertsHeard, 1);
}

TEST_F(Streaming, CreatesTheRootByClassWithItsOwner)
{
    TComponent application(nullptr);
    // With no root given, TSampleForm is created by class name with application as its owner. The
    // Tag value needs more than 32 bits and still reads into intptr_t.
    TComponent* form = ReadComponentText(
        QStringLiteral("object Report1: TSampleForm\n  Tag = 12345678901\nend\n"), nullptr, &application);
    EXPECT_EQ(form->ClassName(), QStringLiteral("TSampleForm"));
    EXPECT_EQ(form->Owner(), &application);
    EXPECT_EQ(form->Tag(), std::intptr_t(12345678901LL));
    // Lookup by name ignores case.
    EXPECT_EQ(application.FindComponent(QStringLiteral("report1")), form);
    // A second root of the same name under the same owner fails, and the owner still has only the
    // first (count 1).
    EXPECT_EQ(Failure([&] {
        ReadComponentText(QStringLiteral("object Report1: TSampleForm\nend\n"), nullptr, &application);
    }).second,
        QStringLiteral("A component named Report1 already exists on line 1"));
    EXPECT_EQ(application.ComponentCount(), 1);
}

namespace {

// A defined value whose writer breaks the one-value rule.
class TBadWriter : public TComponent {
public:
    using TComponent::TComponent;
    // How many integers the writer emits for one defined value. The test tries 0 and 2.
    int Values = 2;
    void DefineProperties(TFiler& filer) override
    {
        // There is no reader, so this value can only be written.
        filer.DefineProperty(
            QStringLiteral("Broken"), nullptr,
            [this](TWriter& w) {
                for (int i = 0; i < Values; ++i)
                    w.WriteInteger(i);
            },
            true);
    }
};

} // namespace

TEST_F(Streaming, DefinedValuesMustBeExactlyOne)
{
    // Both zero values and two values throw EWriteError, and the component leaves csWriting
    // afterwards.
    for (int values : {0, 2}) {
        TBadWriter bad(nullptr);
        bad.Values = values;
        EXPECT_THROW(WriteComponentText(&bad), EWriteError) << values;
        EXPECT_FALSE(bad.ComponentState().Contains(csWriting));
    }
}

TEST_F(Streaming, InlineAndAncestorComponentsKeepTheirHeaders)
{
    TFormPtr form(NewForm());
    // Inline marks Frame1, so it is written with an "inline" header. The ancestor flag gives
    // FromAncestor an "inherited" header.
    Add(form.get(), "Frame1")->SetInline(true);
    Add(form.get(), "FromAncestor")->SetAncestor(true);
    const QString text = WriteComponentText(form.get());
    EXPECT_TRUE(text.contains(QStringLiteral("  inline Frame1: TSampleWidget\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  inherited FromAncestor: TSampleWidget\n")));

    TFormPtr fresh(NewForm());
    // The inherited header finds the existing FromAncestor and only Frame1 is created, so the
    // fresh form ends with two components and Frame1 keeps csInline.
    Add(fresh.get(), "FromAncestor");
    ReadComponentText(text, fresh.get());
    EXPECT_TRUE(Widget(fresh.get(), "Frame1")->ComponentState().Contains(csInline));
    EXPECT_EQ(fresh->ComponentCount(), 2);
}

TEST_F(Streaming, AnonymousRootAndHexIntegers)
{
    // A header with only a class name gives an unnamed root. -$10 is hexadecimal -16 and is
    // written back in decimal.
    TFormPtr form(ReadComponentText(QStringLiteral("object TSampleForm\n  Tag = -$10\nend\n")));
    EXPECT_EQ(form->Name(), QString());
    EXPECT_EQ(form->Tag(), -16);
    EXPECT_EQ(WriteComponentText(form.get()), QStringLiteral("object TSampleForm\n  Tag = -16\nend\n"));
}

TEST_F(Streaming, IntegersWithIdentifierNames)
{
    // 255 and -16 have names in Font.Color's ident table and are written by name. 7 has none and
    // is written as a number. All three read back to the same integer.
    struct Case {
        int color;
        const char* written;
    } cases[] = {{255, "Font.Color = clRed"}, {-16, "Font.Color = clBtnFace"}, {7, "Font.Color = 7"}};
    for (const auto& c : cases) {
        TFormPtr form(NewForm());
        Add(form.get(), "W")->Font()->SetColor(c.color);
        QString text;
        TFormPtr back = RoundTrip(form.get(), &text);
        EXPECT_TRUE(text.contains(QLatin1String(c.written))) << text.toStdString();
        EXPECT_EQ(Widget(back.get(), "W")->Font()->Color(), c.color);
    }
    // Ident names are read whatever their case, and a name not in the table is an invalid value.
    TFormPtr form(ReadComponentText(QStringLiteral(
        "object Form1: TSampleForm\n  object W: TSampleWidget\n    Font.Color = CLBTNFACE\n  end\nend\n")));
    EXPECT_EQ(Widget(form.get(), "W")->Font()->Color(), -16);
    EXPECT_EQ(Failure([] {
        ReadComponentText(QStringLiteral(
            "object Form1: TSampleForm\n  object W: TSampleWidget\n    Font.Color = clPurple\n  end\nend\n"));
    }).second,
        QStringLiteral("Invalid property value for W.Font.Color on line 3"));
}

// Names and references in other scripts are read and written back as they stand.
TEST_F(Streaming, IdentifiersInOtherScriptsRoundTrip)
{
    // Each text is read, then written back exactly, both as text and through a stream. Names use
    // letters of other scripts, combining marks, a letter beyond 16 bits and digits of another
    // script.
    struct Case {
        const char* what;
        QString text;
        QStringList names;
    } cases[] = {
        {"Cyrillic and German names, a reference among them",
            "object \u0424\u043e\u0440\u043c\u04301: TSampleForm\n"
            "  object \u041a\u043d\u043e\u043f\u043a\u04301: TSampleWidget\n"
            "    Big = 0\n"
            "    Partner = Gr\u00f6\u00dfe\n"
            "  end\n"
            "  object Gr\u00f6\u00dfe: TSampleWidget\n"
            "    Big = 0\n"
            "  end\n"
            "end\n",
            {"\u041a\u043d\u043e\u043f\u043a\u04301", "Gr\u00f6\u00dfe"}},
        {"combining mark, letter beyond 16 bits, digits of another script",
            "object Form1: TSampleForm\n"
            "  object Gro\u0308\u00dfe: TSampleWidget\n"
            "    Big = 0\n"
            "    Partner = \U00010400x\n"
            "  end\n"
            "  object \U00010400x: TSampleWidget\n"
            "    Big = 0\n"
            "    Partner = \u8868\u0661\n"
            "  end\n"
            "  object \u8868\u0661: TSampleWidget\n"
            "    Big = 0\n"
            "  end\n"
            "end\n",
            {"Gro\u0308\u00dfe", "\U00010400x", "\u8868\u0661"}},
    };
    for (const auto& c : cases) {
        TFormPtr form(ReadComponentText(c.text));
        for (const QString& name : c.names)
            EXPECT_NE(form->FindComponent(name), nullptr) << c.what << " " << name.toStdString();
        // No component is named x alone, so the letter beyond 16 bits was kept as part of the name
        // "\U00010400x".
        EXPECT_EQ(Widget(form.get(), "x"), nullptr);
        EXPECT_EQ(WriteComponentText(form.get()), c.text) << c.what;

        TMemoryStream stream;
        WriteComponentStream(stream, form.get());
        stream.SetPosition(0);
        TFormPtr back(ReadComponentStream(stream));
        EXPECT_EQ(WriteComponentText(back.get()), c.text) << c.what;
    }

    // A reference through the root's name.
    TFormPtr form(ReadComponentText(QStringLiteral("object \u0424\u043e\u0440\u043c\u0430: TSampleForm\n"
                                                   "  object A: TSampleWidget\n"
                                                   "    Partner = \u0424\u043e\u0440\u043c\u0430.\u8868\u0661\n"
                                                   "  end\n"
                                                   "  object \u8868\u0661: TSampleWidget\n"
                                                   "  end\n"
                                                   "end\n")));
    // A reference that starts with the root's own non-Latin name resolves to the root's component.
    EXPECT_EQ(Widget(form.get(), "A")->Partner(), form->FindComponent(QStringLiteral("\u8868\u0661")));
}

TEST_F(Streaming, ReferencesToRootsTheReaderDidNotReadGoThroughTheGlobalLookup)
{
    TFormPtr data(NewForm(QStringLiteral("DataModule1")));
    TSampleWidget* table = Add(data.get(), "Table1");
    // The global lookup lets references name roots this reader never read. It matches with
    // SameText, so the lower-case "datamodule1" still finds DataModule1.
    SetFindGlobalComponent(
        [&](const QString& name) -> TComponent* { return SameText(name, data->Name()) ? data.get() : nullptr; });
    const QString text = QStringLiteral("object Form1: TSampleForm\n"
                                        "  object A: TSampleWidget\n"
                                        "    Partner = datamodule1.TABLE1\n"
                                        "  end\n"
                                        "  object B: TSampleWidget\n"
                                        "    Partner = DataModule1.Missing\n"
                                        "  end\n"
                                        "end\n");
    const auto failure = Failure([&] { ReadComponentText(text); });
    // The lookup is reset right after each read, so the lambda, which captures data by reference,
    // does not outlive this test.
    SetFindGlobalComponent(nullptr);
    EXPECT_EQ(failure.second, QStringLiteral("Unresolved reference to DataModule1.Missing in B.Partner on line 6"));

    SetFindGlobalComponent(
        [&](const QString& name) -> TComponent* { return SameText(name, data->Name()) ? data.get() : nullptr; });
    // With the missing reference replaced by nil, A's partner resolves to Table1 through the
    // lookup, and "TABLE1" matches whatever its case.
    TFormPtr form(
        ReadComponentText(QString(text).replace(QStringLiteral("DataModule1.Missing"), QStringLiteral("nil"))));
    SetFindGlobalComponent(nullptr);
    EXPECT_EQ(Widget(form.get(), "A")->Partner(), table);
}
