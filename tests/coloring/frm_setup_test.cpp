/*
 * Drives the scheme editor through its own widgets and checks where a change lands: in the
 * controls, in the shared state or in the scheme file read back from disk. SetupWorld writes the
 * file, sets CurrentRecord and then opens the dialog, which fills itself from both. Message, font
 * and color dialogs take answers queued before the action that asks. The palette and the
 * one-character question really open and block the call, so a ModalDriver action must be waiting
 * first. CurrentRecord counts from 1, list positions and records() from 0.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/settings_store.h"
#include "coloring/frm_setup.h"
#include "coloring/rtf_writer.h"
#include "coloring/scheme_file.h"
#include "platform/rich_text_box.h"
#include "tests/coloring/modal_driver.h"
#include "tests/main_window/main_window_world.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

using test::Prompt;

const QString kTitle = QStringLiteral("Quenvar  Version 1.54");
const QString kChanged = QStringLiteral("Some settings have changed.\nDo you want to save them now ? ");
const QString kCaution =
    QStringLiteral("The background color matches one of the text colors.\rThe text will be invisible.");

// A scheme of its own look: all text in one color, a named font, an indent
// and a custom code, so that records can be told apart.
SchemeRecord scheme(const QString& name, uint32_t color, int16_t indent, const QString& code) {
  // Starting from the default record gives the font and all other fields a valid value; only the
  // fields set below differ between schemes.
  SchemeRecord r = defaultSchemeRecord();
  r.Name = name;
  r.BackColor = 0xFFFFFF;
  // Colors are stored as 0x00BBGGRR, red in the low byte: 0x000080 is a dark red and 0x800000 a
  // dark blue.
  for (auto& set : r.Sets) set.Color.fill(color);
  r.Sets[0].Indent[0] = indent;
  r.Sets[1].Code[0] = code;
  // The header is derived from the fonts, colors and indent, so it is built after they are set.
  buildRtfHeader(r);
  return r;
}

// The program folder with a data file of the given schemes and the editor
// open on CurrentRecord.
struct SetupWorld {
  // The file and CurrentRecord must be in place before frmSetup is constructed, because the dialog
  // opens on that record.
  explicit SetupWorld(std::vector<SchemeRecord> schemes, int16_t current = 1) : world(false) {
    world.state().AppTitle = kTitle;
    writeSchemeFile(world.state().DatFile, schemes);
    world.state().CurrentRecord = current;
    dlg = std::make_unique<frmSetup>();
    dlg->show();
  }
  // With SchemeDirty still set, closing could ask to save, and a question without a queued answer
  // fails the test.
  ~SetupWorld() {
    world.state().SchemeDirty = false;  // nothing left to ask about
    dlg.reset();
  }
  // The destructor and the unique_ptr member leave SetupWorld neither movable nor copyable.
  // Returning the temporary directly works through guaranteed copy elision; returning a named
  // local would not compile.
  static SetupWorld three() {
    return SetupWorld({scheme("Alpha", 0x000080, 0, "M03"), scheme("Beta", 0x008000, 2, "T#"),
                       scheme("Gamma", 0x800000, 4, "S#")});
  }
  // Reads the file afresh on each call, so it shows what was saved and not what is still pending
  // in SchemeBuffer.
  std::vector<SchemeRecord> records() { return readSchemeFile(world.state().DatFile); }
  QStringList listed() const {
    QStringList names;
    for (int i = 0; i < dlg->cboScheme->count(); ++i) names << dlg->cboScheme->itemText(i);
    return names;
  }
  // The user picks entry index from the list.
  void pick(int index) {
    // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the signal is
    // sent by hand. The index is set first, so the handler already finds the new entry current.
    dlg->cboScheme->setCurrentIndex(index);
    emit dlg->cboScheme->activated(index);
  }
  void pickIndent(int index) {
    dlg->cboIndent->setCurrentIndex(index);
    emit dlg->cboIndent->activated(index);
  }
  // Sends the press without a release, as the dialog reacts to the press itself. A right press
  // opens the palette inside this call and returns only when the palette has closed.
  void press(QWidget* w, Qt::MouseButton b) { QTest::mousePress(w, b, Qt::NoModifier, QPoint(4, 4)); }
  std::vector<Prompt> prompts(Prompt::Kind kind) {
    std::vector<Prompt> out;
    for (const auto& p : world.dialogs().prompts())
      if (p.kind == kind) out.push_back(p);
    return out;
  }
  // Counts by title alone, so a caution with any other text would still show up in the number.
  int cautions() {
    int n = 0;
    for (const auto& p : world.dialogs().prompts()) n += p.title == "Caution!";
    return n;
  }

  // Declared before dlg: members are destroyed in reverse order, so the dialog cannot outlive the
  // state it works on.
  test::TestWorld world;
  std::unique_ptr<frmSetup> dlg;
};

// The palette's color labels share one object name and are told apart by their Index property. The
// tests here use 10 for lime and 15 for white.
QLabel* swatch(QWidget* palette, int index) {
  for (QLabel* l : palette->findChildren<QLabel*>("lblColor"))
    if (l->property("Index").toInt() == index) return l;
  return nullptr;
}

// Opens on record 2 of 2 and not on the first, so a dialog that ignored CurrentRecord would show
// Alpha and fail.
TEST(frmSetup, OpensOnTheCurrentSchemeWithItsControls) {
  auto w = SetupWorld({scheme("Alpha", 0x000080, 0, "M03"), scheme("Beta", 0x008000, 2, "T#")}, 2);
  frmSetup& d = *w.dlg;
  EXPECT_EQ(d.windowTitle(), kTitle);
  EXPECT_EQ(w.listed(), (QStringList{"Alpha", "Beta"}));
  // The item data holds the record number, one more than the list position: entry 1 is record 2.
  EXPECT_EQ(d.cboScheme->itemData(1).toInt(), 2);
  EXPECT_EQ(d.cboScheme->currentText(), "Beta");
  EXPECT_EQ(d.cboIndent->currentText(), "2");
  EXPECT_EQ(d.text1[0]->text(), "T#");
  EXPECT_EQ(w.world.state().SchemeNameToSave, "Beta");
  // Filling the name, indent and code fields while opening must not count as an edit, or closing
  // an untouched dialog would ask to save.
  EXPECT_FALSE(w.world.state().SchemeDirty);
  // The font is the one from defaultSchemeRecord(), since scheme() sets none.
  EXPECT_EQ(d.lblFont->text(), "Font Name: DejaVu Sans Mono   Size: 10");
  EXPECT_EQ(d.rtfSample->Text(), "SampleText");

  // Names, captions and tooltips as the user meets them.
  EXPECT_EQ(d.findChild<QComboBox*>("cboScheme")->toolTip(), "Choose a name to store settings under.");
  EXPECT_EQ(d.findChild<QPushButton*>("cmdEdit")->text(), "&Edit Colors And Fonts");
  EXPECT_EQ(d.findChild<QPushButton*>("cmdEdit")->toolTip(), "Edit colors, fonts, underline, italics.");
  EXPECT_EQ(d.findChild<QGroupBox*>("Frame1")->title(), "Standard Settings");
  EXPECT_EQ(d.findChild<QGroupBox*>("Frame2")->title(), "Custom Settings");
  EXPECT_EQ(d.findChild<QLabel*>("Label3")->text(), "Scheme Name");
  EXPECT_EQ(d.findChild<QLabel*>("Label4")->text(), "Indent");
  EXPECT_EQ(d.findChild<QLabel*>("Label2")->text(), "Example");
  EXPECT_EQ(d.cboIndent->count(), 6);
  const auto labels = d.findChildren<QLabel*>("Label1");
  ASSERT_EQ(labels.size(), 14);
  // The trailing space is part of the caption.
  EXPECT_EQ(d.Label1[3]->text(), "G00 Mode ");
  EXPECT_EQ(d.Label1[13]->text(), "/Block Skip");
  EXPECT_LT(d.Label1[6]->x(), d.Label1[7]->x());  // two columns of seven
  EXPECT_EQ(d.Label1[0]->x(), d.Label1[6]->x());
  EXPECT_EQ(d.findChildren<QLineEdit*>("text1").size(), 14);
  EXPECT_EQ(d.text1[5]->maxLength(), 16);
  QStringList menu;
  // Separators are written as "-", so one comparison covers the entries, their order and their
  // grouping.
  for (QAction* a : d.mnuFile->actions()) menu << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(menu, (QStringList{"&New", "&Save", "&Copy", "&Delete", "-", "E&xit"}));
  EXPECT_EQ(d.mnuContents->text(), "&Contents");
  EXPECT_TRUE(d.mnuDelete->isEnabled());
  d.mnuContents->trigger();
  // Stops the test here if nothing was started, because the next line reads the first entry.
  ASSERT_EQ(w.world.launcher().starts.size(), 1u);
  EXPECT_EQ(w.world.launcher().starts[0].program, w.world.state().HelpCommand);
}

// Each block has its own SetupWorld, so the file, the pending changes and the recorded prompts of
// one answer cannot reach the next.
TEST(frmSetup, PickingAnotherSchemeWithChangesPending) {
  // Yes: the changes (a new indent and a new name) go into the scheme being
  // left; the picked one is shown as it is on disk.
  {
    auto w = SetupWorld::three();
    const auto before = w.records();
    w.pickIndent(3);
    // Selecting all makes the typed text replace "Alpha"; otherwise it would be inserted into the
    // old name.
    w.dlg->cboScheme->lineEdit()->selectAll();
    QTest::keyClicks(w.dlg->cboScheme->lineEdit(), "Alpha 2");
    // Queued before the pick, because the question is asked while pick() is still running.
    w.world.dialogs().answerMessage(MsgResult::Yes);
    w.pick(1);
    const Prompt& asked = w.world.dialogs().last();
    EXPECT_EQ(asked.text, kChanged);
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.icon, MsgIcon::Information);
    EXPECT_EQ(asked.title, kTitle);
    const auto after = w.records();
    ASSERT_EQ(after.size(), 3u);
    // Text from a record is trimmed before it is compared, so that padding does not count.
    EXPECT_EQ(after[0].Name.trimmed(), "Alpha 2");
    EXPECT_EQ(after[0].Sets[0].Indent[0], 3);
    // Comparing whole records catches a save that went to the wrong place, such as the edited
    // scheme written over the picked one.
    EXPECT_EQ(after[1].toBytes(), before[1].toBytes());
    EXPECT_EQ(after[2].toBytes(), before[2].toBytes());
    EXPECT_EQ(w.world.state().CurrentRecord, 2);
    // The buffer has to be reloaded after the save. In the other order Beta's data would be stored
    // in Alpha's record.
    EXPECT_EQ(w.world.state().SchemeBuffer.toBytes(), before[1].toBytes());
    EXPECT_EQ(w.dlg->cboIndent->currentText(), "2");
    EXPECT_EQ(w.listed(), (QStringList{"Alpha 2", "Beta", "Gamma"}));
    EXPECT_FALSE(w.world.state().SchemeDirty);
  }
  // No: nothing is written.
  {
    auto w = SetupWorld::three();
    const auto before = w.records();
    w.pickIndent(5);
    w.world.dialogs().answerMessage(MsgResult::No);
    w.pick(2);
    EXPECT_EQ(w.records()[0].toBytes(), before[0].toBytes());
    // Gamma's own indent is 4, so the discarded 5 did not carry over into the picked scheme.
    EXPECT_EQ(w.dlg->cboIndent->currentText(), "4");
  }
  // No changes: the pick asks nothing (an unexpected question fails the test).
  {
    auto w = SetupWorld::three();
    w.pickIndent(0);  // the indent it already has
    w.pick(2);
    // List entry 2 is record 3.
    EXPECT_EQ(w.world.state().CurrentRecord, 3);
    EXPECT_TRUE(w.prompts(Prompt::Message).empty());
  }
}

// Copies from the middle of the list, which shows that the source is the current scheme and that
// the new record goes to the end.
TEST(frmSetup, CopyWritesNewRecordAtOnce) {
  auto w = SetupWorld::three();
  w.pick(1);  // Beta
  w.dlg->mnuCopy->trigger();
  const auto after = w.records();
  ASSERT_EQ(after.size(), 4u);
  // The name is made from the new record's number: three schemes exist, so the copy is record 4
  // and becomes "new_4".
  EXPECT_EQ(after[3].Name.trimmed(), "new_4");
  EXPECT_EQ(after[3].Sets[0].Color, after[1].Sets[0].Color);
  EXPECT_EQ(after[3].Sets[1].Code[0].trimmed(), "T#");
  EXPECT_EQ(after[3].Sets[0].Indent[0], 2);
  // The same fonts, colors and indent give the same header, so the copy's header equals Beta's.
  EXPECT_EQ(after[3].RtfHeader, after[1].RtfHeader);
  EXPECT_EQ(w.listed(), (QStringList{"Alpha", "Beta", "Gamma", "new_4"}));
  EXPECT_EQ(w.dlg->cboScheme->currentText(), "new_4");
  EXPECT_EQ(w.world.state().CurrentRecord, 4);
  EXPECT_FALSE(w.world.state().SchemeDirty);
}

// A category is selected first to show that the selection does not narrow New: the one font and
// color chosen go into each category of both sets.
TEST(frmSetup, NewTakesTheFontDialogsChoiceEverywhere) {
  auto w = SetupWorld::three();
  w.press(w.dlg->Label1[4], Qt::LeftButton);  // "G01 Mode"
  QFont chosen(QStringLiteral("DejaVu Serif"));
  chosen.setPointSizeF(13.6);  // whole points only
  chosen.setBold(true);
  chosen.setItalic(true);
  chosen.setUnderline(true);
  w.world.dialogs().answerFont(chosen);
  w.world.dialogs().answerColor(QColor(255, 0, 0));
  w.dlg->mnuNew->trigger();

  const auto after = w.records();
  ASSERT_EQ(after.size(), 4u);
  const SchemeRecord& r = after[3];
  EXPECT_EQ(r.Name.trimmed(), "new_4");
  // New asks for no background color; the record starts with the system window color.
  EXPECT_EQ(r.BackColor, kSystemWindowColor);
  for (int s = 0; s < 2; ++s) {
    for (int k = 0; k < kSchemeCategories; ++k) {
      SCOPED_TRACE(testing::Message() << "set " << s << " category " << k);
      const SchemeSet& set = r.Sets[size_t(s)];
      EXPECT_EQ(set.FontName[size_t(k)].trimmed(), "DejaVu Serif");
      // 13.6 points are rounded to 14, not cut to 13.
      EXPECT_EQ(set.FontSize[size_t(k)], 14);
      // Red from the dialog, QColor(255, 0, 0), is 0x0000FF in the record because red is the low
      // byte.
      EXPECT_EQ(set.Color[size_t(k)], 0x0000FFu);
      EXPECT_TRUE(set.Bold[size_t(k)]);
      EXPECT_TRUE(set.Italic[size_t(k)]);
      EXPECT_TRUE(set.Underline[size_t(k)]);
      EXPECT_FALSE(set.Strikethru[size_t(k)]);
      EXPECT_EQ(set.FontFamily[size_t(k)].trimmed(), "froman");
      EXPECT_EQ(set.Indent[size_t(k)], 0);
      // Set 1 holds the user's own codes, which start out empty. Set 0 has its marker characters
      // from the beginning, as checked after the loops.
      if (s == 1) EXPECT_EQ(set.Code[size_t(k)].trimmed(), "");
    }
  }
  EXPECT_EQ(r.Sets[0].Code[CatComment].trimmed(), "(");
  EXPECT_EQ(r.Sets[0].Code[CatBlockSkip].trimmed(), "/");
  // The font table entry joins the family word and the face name, so both must have been set
  // before the header was built.
  EXPECT_TRUE(r.RtfHeader.contains("\\froman DejaVu Serif;")) << r.RtfHeader.toStdString();
  EXPECT_EQ(w.dlg->cboScheme->currentText(), "new_4");
  EXPECT_EQ(w.dlg->text1[0]->text(), "");
  EXPECT_EQ(w.dlg->cboIndent->currentText(), "0");
  // One font dialog serves both sets and all their categories.
  EXPECT_EQ(w.prompts(Prompt::Font).size(), 1u);
}

TEST(frmSetup, RenameThroughTheNameFieldAndEmptyNameSavesNothing) {
  auto w = SetupWorld::three();
  QLineEdit* field = w.dlg->cboScheme->lineEdit();
  field->selectAll();
  QTest::keyClicks(field, "Finishing");
  // Typing in the name field alone marks the scheme as changed, before any save.
  EXPECT_TRUE(w.world.state().SchemeDirty);
  w.dlg->mnuSave->trigger();
  EXPECT_EQ(w.records()[0].Name.trimmed(), "Finishing");
  EXPECT_EQ(w.listed(), (QStringList{"Finishing", "Beta", "Gamma"}));
  EXPECT_FALSE(w.world.state().SchemeDirty);

  // The raw bytes are kept so that the refused save can be shown to leave the whole file as it
  // was, not just this record.
  const QByteArray file = test::TestWorld::read(w.world.state().DatFile);
  field->selectAll();
  // Three spaces count as an empty name.
  QTest::keyClicks(field, "   ");
  w.dlg->mnuSave->trigger();
  EXPECT_EQ(test::TestWorld::read(w.world.state().DatFile), file);
  EXPECT_EQ(w.world.dialogs().last().text, "Please enter a name for the scheme before saving it.");
}

TEST(frmSetup, WhiteBackgroundOverWhiteTextCautionsOnce) {
  auto w = SetupWorld::three();
  // "All Other Text" and "X Positons" white: still one message.
  w.world.state().SchemeBuffer.Sets[0].Color[CatOtherText] = 0xFFFFFF;
  w.world.state().SchemeBuffer.Sets[0].Color[0] = 0xFFFFFF;
  // Black to begin with, so that picking white is a real change of the background.
  w.world.state().SchemeBuffer.BackColor = 0x000000;
  test::ModalDriver driver;
  // Must be queued before the press, which does not return until the palette has closed.
  driver.then([](QWidget* palette) { QTest::mouseClick(swatch(palette, 15), Qt::LeftButton); });
  w.press(w.dlg->Label1[CatBackground], Qt::RightButton);
  // For the background category the picked color goes to BackColor and not into a set's Color
  // array.
  EXPECT_EQ(w.world.state().SchemeBuffer.BackColor, 0xFFFFFFu);
  EXPECT_EQ(w.dlg->rtfSample->BackColor(), QColor(Qt::white));
  EXPECT_TRUE(w.world.state().SchemeDirty);
  EXPECT_EQ(w.cautions(), 1);
  EXPECT_EQ(w.world.dialogs().last().text, kCaution);
  // OK is the only button: the caution informs and offers no way back, and the white background
  // stays.
  EXPECT_EQ(w.world.dialogs().last().buttons, MsgButtons::OK);
  // The selection mark is on the pressed label alone.
  for (int i = 0; i < kSchemeCategories; ++i)
    EXPECT_EQ(w.dlg->Label1[size_t(i)]->frameShape(), i == CatBackground ? QFrame::Box : QFrame::NoFrame) << i;
}

TEST(frmSetup, RightClickOnACategoryColorsItAndEscKeepsIt) {
  auto w = SetupWorld::three();
  test::ModalDriver driver;
  // The two actions serve the two right presses in order: the first picks lime, the second leaves
  // the palette with Esc.
  driver.then([](QWidget* palette) { QTest::mouseClick(swatch(palette, 10), Qt::LeftButton); })
      .then([](QWidget* palette) { QTest::keyClick(palette, Qt::Key_Escape); });
  w.press(w.dlg->Label1[5], Qt::RightButton);
  EXPECT_EQ(w.world.state().SchemeBuffer.Sets[0].Color[5], 0x00FF00u);
  EXPECT_EQ(w.dlg->rtfSample->SelColor(), QColor(0, 255, 0));  // the sample shows G02's new color
  w.press(w.dlg->Label1[5], Qt::RightButton);
  // Still the lime from the first press. Esc neither clears the color nor brings back the scheme's
  // original one.
  EXPECT_EQ(w.world.state().SchemeBuffer.Sets[0].Color[5], 0x00FF00u);
  // The background is white here, so lime text does not match it.
  EXPECT_EQ(w.cautions(), 0);
}

TEST(frmSetup, CustomCodeRightClickColorsItWithoutTheCaution) {
  auto w = SetupWorld::three();
  // The background gets the very color that is picked below, the one situation in which the
  // caution could be expected.
  w.world.state().SchemeBuffer.BackColor = 0x00FF00;
  bool disabledWhileOpen = false;
  test::ModalDriver driver;
  driver.then([&](QWidget* palette) {
    // Has to be read inside the action: by the time press() returns, the field is enabled again.
    disabledWhileOpen = !w.dlg->text1[2]->isEnabled();
    QTest::mouseClick(swatch(palette, 10), Qt::LeftButton);  // lime, the background's color
  });
  w.press(w.dlg->text1[2], Qt::RightButton);
  EXPECT_TRUE(disabledWhileOpen);
  EXPECT_TRUE(w.dlg->text1[2]->isEnabled());
  EXPECT_EQ(w.world.state().SchemeBuffer.Sets[1].Color[2], 0x00FF00u);
  // Set 1 is the custom codes, set 0 the standard categories; together with the category this
  // names the slot being edited.
  EXPECT_EQ(w.world.state().SelectedSet, 1);
  EXPECT_EQ(w.world.state().SelectedCategory, 2);
  EXPECT_TRUE(w.world.state().SchemeDirty);
  EXPECT_EQ(w.cautions(), 0);
  EXPECT_TRUE(w.dlg->bx->isVisible());
  EXPECT_TRUE(w.dlg->bx->geometry().contains(w.dlg->text1[2]->geometry()));
  // Selecting a custom field leaves no standard label marked, so only one selection is visible at
  // a time.
  for (QLabel* l : w.dlg->Label1) EXPECT_EQ(l->frameShape(), QFrame::NoFrame);
  // Typing a code marks the scheme changed; Save stores the codes.
  w.world.state().SchemeDirty = false;
  w.dlg->text1[13]->setFocus();
  QTest::keyClicks(w.dlg->text1[13], "M08");
  EXPECT_TRUE(w.world.state().SchemeDirty);
  w.dlg->mnuSave->trigger();
  EXPECT_EQ(w.records()[0].Sets[1].Code[13].trimmed(), "M08");
  // The same save also stores the color picked earlier, which until now was only in the buffer.
  EXPECT_EQ(w.records()[0].Sets[1].Color[2], 0x00FF00u);
}

// For the comment and block skip categories, editing the font is followed by a question for the
// marker character. Each case gives the category, the expected question and proposal, the user's
// reaction and the character stored afterwards.
TEST(frmSetup, FontDialogThenTheMarkerCharacterQuestion) {
  struct Case {
    int category;
    const char* prompt;
    const char* proposed;
    std::function<void(QWidget*)> answer;
    const char* stored;
  };
  // Makes an action that answers with the given text. The lambda keeps only the pointer, which
  // stays valid because the callers pass string literals.
  auto type = [](const char* text) {
    return [text](QWidget* q) {
      auto* box = q->findChild<QLineEdit*>("txtQuerry");
      // The field opens with the proposal in it and holds one character, so without clearing it
      // the typed one would not fit.
      box->clear();
      QTest::keyClicks(box, text);
      QTest::keyClick(box, Qt::Key_Return);
    };
  };
  const Case cases[] = {
      {CatComment, "What is the comment character?", "(", type(";"), ";"},
      {CatBlockSkip, "What is the block skip character?", "/", type("!"), "!"},
      {CatComment, "What is the comment character?", "(",
       [](QWidget* q) { QTest::keyClick(q, Qt::Key_Escape); }, ""},
  };
  for (const auto& c : cases) {
    auto w = SetupWorld::three();
    // A left press only selects the category; the editing starts with cmdEdit.
    w.press(w.dlg->Label1[size_t(c.category)], Qt::LeftButton);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);
    w.world.dialogs().answerFont(f);
    w.world.dialogs().answerColor(std::nullopt);  // the color stays
    // Filled while the question is open and compared after the click has returned, when the window
    // is closed.
    QString prompt, caption, proposal;
    test::ModalDriver driver;
    driver.then([&](QWidget* q) {
      prompt = q->findChild<QLabel*>("lblQuerry")->text();
      caption = q->windowTitle();
      proposal = q->findChild<QLineEdit*>("txtQuerry")->text();
      c.answer(q);
    });
    // The font dialog, the color dialog and the question all run inside this click, so their
    // answers are queued above.
    QTest::mouseClick(w.dlg->cmdEdit, Qt::LeftButton);
    const SchemeRecord& r = w.world.state().SchemeBuffer;
    EXPECT_EQ(prompt, c.prompt);
    EXPECT_EQ(caption, kTitle);
    EXPECT_EQ(proposal, c.proposed);
    // In the Esc case the stored text is empty: leaving the question removes the marker and does
    // not keep the proposed "(".
    EXPECT_EQ(r.Sets[0].Code[size_t(c.category)], c.stored) << c.prompt;
    EXPECT_EQ(r.Sets[0].FontName[size_t(c.category)], "DejaVu Sans");
    EXPECT_EQ(r.Sets[0].FontSize[size_t(c.category)], 12);
    EXPECT_EQ(r.Sets[0].FontFamily[size_t(c.category)], "fswiss");
    // With the color dialog cancelled the font is still taken, and the color remains Alpha's
    // 0x000080.
    EXPECT_EQ(r.Sets[0].Color[size_t(c.category)], 0x000080u);
    EXPECT_EQ(w.dlg->lblFont->text(), "Font Name: DejaVu Sans   Size: 12");
    EXPECT_TRUE(w.world.state().SchemeDirty);
  }
  // A cancelled font dialog leaves the category and its character alone.
  auto w = SetupWorld::three();
  w.press(w.dlg->Label1[CatComment], Qt::LeftButton);
  // Copied after the press, so the comparison covers only what the edit button does.
  const SchemeRecord before = w.world.state().SchemeBuffer;
  // Cancelling here must also skip the marker question; no ModalDriver is present to answer one.
  w.world.dialogs().answerFont(std::nullopt);
  QTest::mouseClick(w.dlg->cmdEdit, Qt::LeftButton);
  EXPECT_EQ(w.world.state().SchemeBuffer, before);
}

// The background has a color but no font, so the edit button goes straight to the color dialog.
TEST(frmSetup, EditOnBackgroundUsesTheColorDialog) {
  auto w = SetupWorld::three();
  w.press(w.dlg->Label1[CatBackground], Qt::LeftButton);
  w.world.dialogs().answerColor(QColor(0x20, 0x40, 0x60));
  QTest::mouseClick(w.dlg->cmdEdit, Qt::LeftButton);
  // Red 0x20, green 0x40 and blue 0x60 are stored with blue on top, giving 0x604020.
  EXPECT_EQ(w.world.state().SchemeBuffer.BackColor, 0x604020u);
  EXPECT_EQ(w.dlg->rtfSample->BackColor(), QColor(0x20, 0x40, 0x60));
  EXPECT_EQ(w.prompts(Prompt::Font).size(), 0u);
  w.world.dialogs().answerColor(std::nullopt);
  QTest::mouseClick(w.dlg->cmdEdit, Qt::LeftButton);
  EXPECT_EQ(w.world.state().SchemeBuffer.BackColor, 0x604020u);
}

TEST(frmSetup, DeleteRemovesTheSchemeAndIsOffForTheLastOne) {
  {
    auto w = SetupWorld::three();
    w.pick(1);
    w.dlg->mnuDelete->trigger();
    EXPECT_EQ(w.records().size(), 2u);
    EXPECT_EQ(w.listed(), (QStringList{"Alpha", "Gamma"}));
    // After a delete the editor goes to the first scheme, not to the one that moved into the gap:
    // Beta was record 2 and Gamma takes its place, but Alpha is shown.
    EXPECT_EQ(w.dlg->cboScheme->currentIndex(), 0);
    EXPECT_EQ(w.world.state().CurrentRecord, 1);
    EXPECT_EQ(w.world.state().SchemeBuffer.Name.trimmed(), "Alpha");
    // Alpha is current now, so this removes it and leaves Gamma as the last scheme.
    w.dlg->mnuDelete->trigger();
    EXPECT_EQ(w.listed(), (QStringList{"Gamma"}));
    EXPECT_FALSE(w.dlg->mnuDelete->isEnabled());
    w.dlg->mnuDelete->trigger();  // even if reached some other way
    EXPECT_EQ(w.records().size(), 1u);
  }
  // Delete is also off when the file holds a single scheme from the start, not only after deleting
  // down to one.
  auto one = SetupWorld({scheme("Only", 0, 0, "")});
  EXPECT_FALSE(one.dlg->mnuDelete->isEnabled());
  EXPECT_TRUE(one.dlg->mnuNew->isEnabled());
}

TEST(frmSetup, ClosingAsksToSaveAndStoresTheRecord) {
  auto w = SetupWorld::three();
  // Nothing is pending yet, so this pick asks nothing and the answer queued below is left for
  // closing.
  w.pick(2);
  w.pickIndent(1);
  w.world.dialogs().answerMessage(MsgResult::Yes);
  w.dlg->mnuExit->trigger();
  EXPECT_FALSE(w.dlg->isVisible());
  EXPECT_EQ(w.world.dialogs().last().text, kChanged);
  EXPECT_EQ(w.records()[2].Sets[0].Indent[0], 1);
  // The record number is kept in the settings as text, counted from 1: list entry 2 is stored as
  // "3".
  EXPECT_EQ(ReadSetting("Startup", "record"), "3");
}

// Runs inside the full main window, since the editor has to be opened by ShowSchemeEditor itself
// and hand control back to a document.
TEST(frmSetup, ShownModallyAndGivesTheSchemeBackToTheActiveEditor) {
  test::MainWindowWorld w;
  w.start();
  frmEditor* editor = NewDocument();
  w.settle();
  ASSERT_EQ(w.active(), editor);
  // Hidden on purpose, so that its being visible at the end proves that closing the scheme editor
  // showed it again.
  editor->hide();
  QString caption;
  test::ModalDriver driver;
  driver.then([&](QWidget* dlg) {
    caption = dlg->windowTitle();
    auto* setup = qobject_cast<frmSetup*>(dlg);
    // A failed ASSERT leaves only this lambda. The window would then stay open until the driver
    // reports it and closes it.
    ASSERT_NE(setup, nullptr);
    setup->mnuExit->trigger();
  });
  frmSetup::ShowSchemeEditor(w.main);  // what the Edit Schemes command runs
  // ShowSchemeEditor opened exactly one modal window and returned only after it was closed.
  EXPECT_EQ(driver.handled(), 1);
  EXPECT_EQ(caption, kTitle);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(ReadSetting("Startup", "record"), QString::number(w.world.state().CurrentRecord));
}

TEST(frmSetup, FontFamiliesFromTheFontSystem) {
  struct Case {
    const char* face;
    const char* family;
  };
  // A fixed-pitch face counts as fmodern even without serifs: DejaVu Sans Mono differs from DejaVu
  // Sans. Names such as C059 or Z003 say nothing about their class.
  const Case cases[] = {
      {"DejaVu Sans Mono", "fmodern"}, {"Nimbus Mono PS", "fmodern"}, {"Courier New", "fmodern"},
      {"DejaVu Serif", "froman"},      {"Nimbus Roman", "froman"},    {"C059", "froman"},
      {"DejaVu Sans", "fswiss"},       {"MS Sans Serif", "fswiss"},   {"URW Gothic", "fswiss"},
      {"Z003", "fscript"},             {"D050000L", "fdecor"},        {"Standard Symbols PS", "fdecor"},
  };
  for (const auto& c : cases) EXPECT_EQ(rtfFontFamily(QFont(QString::fromLatin1(c.face))), c.family) << c.face;
}

}  // namespace
}  // namespace qv
