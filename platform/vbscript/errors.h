#pragma once
// Script errors: a number, a description and, for errors raised with
// Err.Raise or by host objects, a source. Runtime errors travel as C++
// exceptions from the point of failure to the nearest procedure that has
// On Error Resume Next, or out to the control, which turns them into its
// Error() value.

#include <QString>
#include <exception>

namespace qv::vbs {

// The texts scripts and users know for the error sources.
inline constexpr const char* kRuntimeSource = "Microsoft VBScript runtime error";
inline constexpr const char* kCompileSource = "Microsoft VBScript compilation error";

// Runtime error numbers used by the engine.
enum ErrorNumber : int {
  ErrInvalidCall = 5,
  ErrOverflow = 6,
  ErrOutOfMemory = 7,
  ErrSubscript = 9,
  ErrArrayLocked = 10,
  ErrDivByZero = 11,
  ErrTypeMismatch = 13,
  ErrOutOfStack = 28,
  ErrProcNotDefined = 35,
  ErrBadFileNameOrNumber = 52,
  ErrFileNotFound = 53,
  ErrBadFileMode = 54,
  ErrFileAlreadyExists = 58,
  ErrInputPastEnd = 62,
  ErrPermissionDenied = 70,
  ErrPathFileAccess = 75,
  ErrPathNotFound = 76,
  ErrObjectNotSet = 91,
  ErrForNotInitialized = 92,
  ErrInvalidNull = 94,
  ErrObjectRequired = 424,
  ErrCantCreateObject = 429,
  ErrNoSuchMember = 438,
  ErrArgNotOptional = 449,
  ErrWrongArgCount = 450,
  ErrNotCollection = 451,
  ErrKeyExists = 457,
  ErrUndefinedVariable = 500,
  ErrIllegalAssignment = 501,
  ErrUnqualifiedReference = 505,
  ErrClassNotDefined = 506,
  ErrRegExpSyntax = 5017,
  ErrElementNotFound = 32811,
  // Not a language error: the control's time-out. Chosen outside the ranges
  // the language and the objects use, and never caught by On Error.
  ErrTimeout = 65500,
};

// Compile error numbers.
enum CompileErrorNumber : int {
  CErrOutOfMemory = 1001,
  CErrSyntax = 1002,
  CErrExpectedColon = 1003,
  CErrExpectedLParen = 1005,
  CErrExpectedRParen = 1006,
  CErrExpectedRBracket = 1007,
  CErrExpectedIdentifier = 1010,
  CErrExpectedEquals = 1011,
  CErrExpectedIf = 1012,
  CErrExpectedTo = 1013,
  CErrExpectedEnd = 1014,
  CErrExpectedFunction = 1015,
  CErrExpectedSub = 1016,
  CErrExpectedThen = 1017,
  CErrExpectedWend = 1018,
  CErrExpectedLoop = 1019,
  CErrExpectedNext = 1020,
  CErrExpectedCase = 1021,
  CErrExpectedSelect = 1022,
  CErrExpectedExpression = 1023,
  CErrExpectedStatement = 1024,
  CErrExpectedEndOfStatement = 1025,
  CErrExpectedInteger = 1026,
  CErrExpectedWhileUntil = 1027,
  CErrExpectedWhileUntilEos = 1028,
  CErrExpectedWith = 1029,
  CErrIdentifierTooLong = 1030,
  CErrInvalidNumber = 1031,
  CErrInvalidCharacter = 1032,
  CErrUnterminatedString = 1033,
  CErrInvalidMe = 1037,
  CErrLoopWithoutDo = 1038,
  CErrInvalidExit = 1039,
  CErrInvalidForVariable = 1040,
  CErrNameRedefined = 1041,
  CErrMustBeFirst = 1042,
  CErrAssignToNonByVal = 1043,
  CErrParensOnSubCall = 1044,
  CErrExpectedLiteral = 1045,
  CErrExpectedIn = 1046,
  CErrExpectedClass = 1047,
  CErrMustBeInClass = 1048,
  CErrExpectedLetSetGet = 1049,
  CErrExpectedProperty = 1050,
  CErrInconsistentPropertyArgs = 1051,
  CErrMultipleDefault = 1052,
  CErrInitTermArgs = 1053,
  CErrPropertyNeedsArg = 1054,
  CErrUnexpectedNext = 1055,
  CErrDefaultPlacement = 1056,
  CErrDefaultNeedsPublic = 1057,
  CErrDefaultOnlyGet = 1058,
  // Nesting past the parser's depth limit.
  CErrTooDeep = 28,
};

// The standard description of a runtime or compile error number, or an
// empty string for a number the language does not know.
QString errorText(int number);

// A runtime error on its way to a handler.
class ScriptError : public std::exception {
 public:
  ScriptError(int number, QString description = {}, QString source = {});
  int number() const { return number_; }
  const QString& description() const { return description_; }
  const QString& source() const { return source_; }
  const char* what() const noexcept override;
  // True for conditions On Error must not swallow (the time-out).
  virtual bool isAbort() const { return false; }

  // Where the error happened, filled in by the first statement it leaves.
  bool located = false;
  int line = 0;
  int column = 0;
  const void* unit = nullptr;

 private:
  int number_;
  QString description_;
  QString source_;
  mutable std::string what_;
};

// Thrown for a condition that On Error must not swallow (the time-out).
class ScriptAbort : public ScriptError {
 public:
  using ScriptError::ScriptError;
  bool isAbort() const override { return true; }
};

// Shorthands for the errors raised most often.
[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, const QString& name);  // "Text: 'name'"

}  // namespace qv::vbs
