/*
 * Checks what the one-character question returns for the different ways of leaving it. Answer()
 * blocks while its window is open, so a ModalDriver action queued beforehand plays the user from
 * inside that call. Confirming returns the field's character; Cancel, Esc and a blank field give
 * an empty text.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "coloring/query_dialog.h"
#include "tests/coloring/modal_driver.h"

namespace qv {
namespace {

QLineEdit* answerBox(QWidget* w) { return w->findChild<QLineEdit*>("txtQuerry"); }

TEST(frmQuerry, OneCharacterAnswerConfirmedWithEnter) {
  test::ModalDriver driver;
  QString shownPrompt, shownTitle, shownProposal;
  driver.then([&](QWidget* w) {
    shownPrompt = w->findChild<QLabel*>("lblQuerry")->text();
    shownTitle = w->windowTitle();
    QLineEdit* box = answerBox(w);
    shownProposal = box->text();
    box->clear();
    QTest::keyClicks(box, ";x");  // the second character does not fit
    EXPECT_EQ(box->text(), ";");
    QTest::keyClick(box, Qt::Key_Return);
  });
  frmQuerry q;
  // The three texts are trimmed at the ends only: the double space inside the title stays.
  EXPECT_EQ(q.Answer("  What is the comment character?  ", " Quenvar  Version 1.54 ", "  ( "), ";");
  EXPECT_EQ(shownPrompt, "What is the comment character?");
  EXPECT_EQ(shownTitle, "Quenvar  Version 1.54");
  EXPECT_EQ(shownProposal, "(");
}

TEST(frmQuerry, CancelEscAndABlankAnswerGiveAnEmptyText) {
  struct Case {
    const char* name;
    std::function<void(QWidget*)> act;
  };
  const Case cases[] = {
      {"Cancel button", [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton); }},
      {"Esc", [](QWidget* w) { QTest::keyClick(answerBox(w), Qt::Key_Escape); }},
      {"single space with OK",
       [](QWidget* w) {
         // The proposal already fills the field, so it must go before a space can be typed.
         answerBox(w)->clear();
         QTest::keyClicks(answerBox(w), " ");
         QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
       }},
  };
  for (const auto& c : cases) {
    test::ModalDriver driver;
    driver.then(c.act);
    frmQuerry q;
    // An empty result, not the proposed "/": cancelling does not accept the proposal.
    EXPECT_EQ(q.Answer("What is the block skip character?", "T", "/"), "") << c.name;
  }
}

TEST(frmQuerry, ProposalKeptWhenConfirmedUnchanged) {
  test::ModalDriver driver;
  // Key_Enter is the keypad key; Key_Return is tested above.
  driver.then([](QWidget* w) { QTest::keyClick(answerBox(w), Qt::Key_Enter); });
  frmQuerry q;
  EXPECT_EQ(q.Answer("What is the block skip character?", "T", "/"), "/");
}

}  // namespace
}  // namespace qv
