// Runs every tests/vbscript/*.vbs and checks it against the expectations
// written in its comments:
//
//   ' expect: TEXT                 the next MsgBox prompt is TEXT
//   ' expect runtime error: N      the script stops on this line with error N
//   ' expect compile error: N C    the text does not compile: error N on this
//                                  line, at column C (from 0)
//   ' input: TEXT                  a line for the next InputBox (none left:
//                                  the InputBox is cancelled)
//   ' answer: N                    the button the next MsgBox returns (else 1)
//   ' timeout: MS                  the control's time-out for this script
//
// Now, Date and Time read a fixed clock: Friday 15 March 2024, 14:30:45.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <deque>

#include "platform/vbscript/script_control.h"

// Test names print as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace qv::vbs {
namespace {

QString scriptDir() { return QStringLiteral(QUENVAR_TEST_SOURCE_DIR "/tests/vbscript"); }

struct Expectations {
  std::vector<std::pair<int, QString>> outputs;  // line, text
  int errorLine = 0;
  int errorNumber = 0;
  bool compileError = false;
  int errorColumn = -1;
  std::deque<QString> inputs;
  std::deque<int> answers;
  int timeout = 10000;
};

Expectations readExpectations(const QString& code) {
  Expectations e;
  QStringList lines = code.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  static const QRegularExpression expect(QStringLiteral("' expect: (.*)$"));
  static const QRegularExpression runtime(QStringLiteral("' expect runtime error: (-?\\d+)"));
  static const QRegularExpression compileErr(QStringLiteral("' expect compile error: (\\d+)(?: (\\d+))?"));
  static const QRegularExpression input(QStringLiteral("' input: (.*)$"));
  static const QRegularExpression answer(QStringLiteral("' answer: (\\d+)"));
  static const QRegularExpression timeout(QStringLiteral("' timeout: (\\d+)"));
  for (int i = 0; i < lines.size(); ++i) {
    const QString& l = lines[i];
    QRegularExpressionMatch m;
    if ((m = expect.match(l)).hasMatch()) e.outputs.emplace_back(i + 1, m.captured(1));
    if ((m = runtime.match(l)).hasMatch()) {
      e.errorLine = i + 1;
      e.errorNumber = m.captured(1).toInt();
    }
    if ((m = compileErr.match(l)).hasMatch()) {
      e.errorLine = i + 1;
      e.errorNumber = m.captured(1).toInt();
      e.compileError = true;
      if (!m.captured(2).isEmpty()) e.errorColumn = m.captured(2).toInt();
    }
    if ((m = input.match(l)).hasMatch()) e.inputs.push_back(m.captured(1));
    if ((m = answer.match(l)).hasMatch()) e.answers.push_back(m.captured(1).toInt());
    if ((m = timeout.match(l)).hasMatch()) e.timeout = m.captured(1).toInt();
  }
  return e;
}

class RecordingUi : public UiHost {
 public:
  explicit RecordingUi(Expectations& e) : e_(e) {}
  int msgBox(const QString& prompt, int, const QString&) override {
    output.push_back(prompt);
    if (e_.answers.empty()) return 1;
    int a = e_.answers.front();
    e_.answers.pop_front();
    return a;
  }
  std::optional<QString> inputBox(const QString& prompt, const QString&, const QString&) override {
    output.push_back(prompt);
    if (e_.inputs.empty()) return std::nullopt;
    QString s = e_.inputs.front();
    e_.inputs.pop_front();
    return s;
  }
  std::vector<QString> output;

 private:
  Expectations& e_;
};

QStringList scriptFiles() {
  QStringList files = QDir(scriptDir()).entryList({QStringLiteral("*.vbs")}, QDir::Files, QDir::Name);
  return files;
}

class ScriptFile : public ::testing::TestWithParam<QString> {};

TEST_P(ScriptFile, MeetsItsExpectations) {
  QString name = GetParam();
  QFile f(scriptDir() + QLatin1Char('/') + name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  QString code = QString::fromLatin1(f.readAll());
  Expectations e = readExpectations(code);
  RecordingUi ui(e);
  ScriptControl control;
  control.setUiHost(&ui);
  control.setTimeout(e.timeout);
  control.setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(14, 30, 45)); });
  bool ok = control.AddCode(code);
  const ScriptControlError& err = control.Error();
  std::string file = name.toStdString();

  // Outputs, in order: the first difference names the script line.
  size_t n = std::max(e.outputs.size(), ui.output.size());
  for (size_t i = 0; i < n; ++i) {
    if (i >= e.outputs.size()) {
      ADD_FAILURE() << file << ": unexpected output '" << ui.output[i].toStdString() << "'";
      break;
    }
    int line = e.outputs[i].first;
    if (i >= ui.output.size()) {
      ADD_FAILURE() << file << ":" << line << ": expected '" << e.outputs[i].second.toStdString()
                    << "' but the script printed nothing more";
      break;
    }
    if (ui.output[i] != e.outputs[i].second) {
      ADD_FAILURE() << file << ":" << line << ": expected '" << e.outputs[i].second.toStdString() << "' got '"
                    << ui.output[i].toStdString() << "'";
      break;
    }
  }

  if (e.errorNumber == 0) {
    EXPECT_TRUE(ok) << file << ":" << err.Line() << ": unexpected error " << err.Number() << " "
                    << err.Description().toStdString() << " (" << err.Source().toStdString() << ")";
    return;
  }
  ASSERT_FALSE(ok) << file << ":" << e.errorLine << ": expected error " << e.errorNumber << " but the script ended";
  EXPECT_EQ(err.Number(), e.errorNumber) << file << ": " << err.Description().toStdString();
  EXPECT_EQ(err.Line(), e.errorLine) << file << ": error " << err.Number();
  EXPECT_EQ(err.Source().toStdString(),
            e.compileError ? "Microsoft VBScript compilation error" : "Microsoft VBScript runtime error")
      << file;
  if (e.compileError && e.errorColumn >= 0) EXPECT_EQ(err.Column(), e.errorColumn) << file;
  if (e.compileError) EXPECT_FALSE(err.Text().isEmpty()) << file;
}

std::string testName(const ::testing::TestParamInfo<QString>& info) {
  QString n = info.param;
  n.chop(4);
  n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
  return n.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFile, ::testing::ValuesIn(scriptFiles()), testName);

}  // namespace
}  // namespace qv::vbs
