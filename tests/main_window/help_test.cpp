// The manual: Help > Contents opens the program folder's help/index.html with
// the desktop's opener, and the manual that the build ships covers every menu
// command of the program's windows, with links that lead somewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <map>

#include "app/file_helpers.h"
#include "tests/main_window/main_window_world.h"

namespace qv::test {
namespace {

QString helpFolder() { return shippedDataDir() + QStringLiteral("/help"); }

std::map<QString, QString> manualPages() {
  std::map<QString, QString> pages;
  for (const QString& name : QDir(helpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files))
    pages[name] = QString::fromUtf8(TestWorld::read(helpFolder() + QLatin1Char('/') + name));
  return pages;
}

QString collapse(QString s) { return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed(); }

// The command as the user reads it: no access-key "&", no key text after a tab.
QString caption(const QAction* a) {
  QString t = a->text();
  t = t.left(t.indexOf(QLatin1Char('\t')) < 0 ? t.size() : t.indexOf(QLatin1Char('\t')));
  t.remove(QLatin1Char('&'));
  return collapse(t);
}

// Every command of the menus, submenus included. Items that show data (recent
// files, Send-To titles, scheme names, macros, open windows) are not commands.
void collectCommands(const QMenu* menu, QStringList& out) {
  static const QStringList data = {"mnuRecentFile", "mnuShell", "mnuScheme", "mnuProcc"};
  out << caption(menu->menuAction());
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      collectCommands(a->menu(), out);
      continue;
    }
    if (!a->objectName().startsWith(QLatin1String("mnu")) || data.contains(a->objectName())) continue;
    out << caption(a);
  }
}

TEST(Help, ContentsOpensTheShippedManualWithTheDesktopsOpener) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  const App& a = w.world.state();
  EXPECT_EQ(a.HelpCommand, a.AppPath + QStringLiteral("help/index.html"));
  EXPECT_TRUE(FileExists(a.HelpCommand));  // the build ships it into the program folder
  // F1 in the main window, and Help > Contents of a program window.
  QApplication::setActiveWindow(m);
  QTest::keyClick(m, Qt::Key_F1);
  NewDocument();
  w.settle();
  ASSERT_TRUE(w.active());
  w.active()->mnuContents->trigger();
  ASSERT_EQ(w.world.launcher().starts.size(), 2u);
  for (const auto& s : w.world.launcher().starts) {
    EXPECT_EQ(s.program, a.HelpCommand);
    EXPECT_TRUE(s.document);  // opened, not run as a program
  }
  // A viewer that cannot be started is passed over without a word.
  w.world.launcher().succeed = false;
  m->mnuContents_Click();
  EXPECT_TRUE(w.world.dialogs().prompts().empty());
}

TEST(Help, ManualCoversEveryMenuCommand) {
  MainWindowWorld w;
  MDIForm1* m = w.start();
  NewDocument();
  w.settle();
  ASSERT_TRUE(w.active());
  QStringList commands;
  for (const QMenu* menu : m->ownMenus()) collectCommands(menu, commands);
  for (const QMenu* menu : w.active()->menus()) collectCommands(menu, commands);
  commands.removeDuplicates();
  ASSERT_GT(commands.size(), 50);

  QString text;
  for (const auto& [name, html] : manualPages()) text += QTextDocumentFragment::fromHtml(html).toPlainText() + '\n';
  text = collapse(text);
  for (const QString& c : commands) EXPECT_TRUE(text.contains(c)) << "the manual does not mention " << c.toStdString();
}

TEST(Help, EveryLinkOfTheManualLeadsToAPlaceInIt) {
  const auto pages = manualPages();
  ASSERT_TRUE(pages.count(QStringLiteral("index.html")));
  EXPECT_TRUE(QFileInfo::exists(helpFolder() + QStringLiteral("/style.css")));
  const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
  std::map<QString, QStringList> ids;
  for (const auto& [name, html] : pages) {
    auto it = QRegularExpression(QStringLiteral("id=\"([^\"]+)\"")).globalMatch(html);
    while (it.hasNext()) ids[name] << it.next().captured(1);
  }
  QStringList linkedFromIndex;
  for (const auto& [name, html] : pages) {
    auto it = href.globalMatch(html);
    while (it.hasNext()) {
      const QString target = it.next().captured(1);
      if (target == QLatin1String("style.css")) continue;
      const QString page = target.section(QLatin1Char('#'), 0, 0).isEmpty() ? name : target.section(QLatin1Char('#'), 0, 0);
      const QString anchor = target.section(QLatin1Char('#'), 1);
      ASSERT_TRUE(pages.count(page)) << name.toStdString() << " links to a missing page " << target.toStdString();
      if (!anchor.isEmpty())
        EXPECT_TRUE(ids[page].contains(anchor)) << name.toStdString() << " links to a missing place " << target.toStdString();
      if (name == QLatin1String("index.html")) linkedFromIndex << page;
    }
  }
  for (const auto& [name, html] : pages)
    EXPECT_TRUE(linkedFromIndex.contains(name)) << name.toStdString() << " cannot be reached from the contents";
}

}  // namespace
}  // namespace qv::test
