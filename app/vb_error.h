#pragma once
// Errors as the program's routines raise them: a number and a description.
// Routines that "skip a failing step and go on" run their steps through a
// StepRunner, which remembers the most recent error for the report at the end.

#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace qv {

struct VbError : std::exception {
  int number = 0;
  QString description;
  VbError(int n, QString d) : number(n), description(std::move(d)) { what_ = description.toStdString(); }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string what_;
};

class StepRunner {
 public:
  template <typename F>
  bool step(F&& f) {
    try {
      f();
      return true;
    } catch (const VbError& e) {
      last_ = e;
    } catch (const std::bad_alloc&) {
      last_ = VbError(7, QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
      last_ = VbError(51, QString::fromLocal8Bit(e.what()));
    }
    return false;
  }
  const std::optional<VbError>& lastError() const { return last_; }
  void clear() { last_.reset(); }

 private:
  std::optional<VbError> last_;
};

// The standard descriptions of the runtime error numbers the program meets.
QString vbErrorDescription(int number);

}  // namespace qv
