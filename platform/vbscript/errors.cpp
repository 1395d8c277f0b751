/*
 * Maps error numbers to their message texts and throws them as ScriptError. The raise functions
 * are the short way in: they build the exception from a number and perhaps a name, and its
 * constructor looks up the text if none was given. ErrObject's Raise builds a ScriptError directly
 * with its own description and source, and asks errorText for the standard wording. The table is
 * the only shared state and does not change once it is built.
 */
#include "platform/vbscript/errors.h"

#include <QHash>

namespace qv::vbs {

namespace {

// Holds the table inside a function, so it is built on first use. Code that runs during static
// initialisation can therefore ask for a text without depending on the order in which source files
// are initialised. C++ also guarantees that threads arriving together build it just once.
const QHash<int, QString>& errorTable() {
  // Runtime, syntax and regular expression errors share one set of keys, so a number may stand for
  // one message only. Texts may repeat, as "Out of memory" does under 7 and 1001. They carry no
  // closing full stop, because raise with a name appends to them.
  static const QHash<int, QString> table = {
      {5, QStringLiteral("Invalid procedure call or argument")},
      {6, QStringLiteral("Overflow")},
      {7, QStringLiteral("Out of memory")},
      {9, QStringLiteral("Subscript out of range")},
      {10, QStringLiteral("This array is fixed or temporarily locked")},
      {11, QStringLiteral("Division by zero")},
      {13, QStringLiteral("Type mismatch")},
      {14, QStringLiteral("Out of string space")},
      {17, QStringLiteral("Can't perform requested operation")},
      {28, QStringLiteral("Out of stack space")},
      {35, QStringLiteral("Sub or Function not defined")},
      {48, QStringLiteral("Error in loading DLL")},
      {51, QStringLiteral("Internal error")},
      {52, QStringLiteral("Bad file name or number")},
      {53, QStringLiteral("File not found")},
      {54, QStringLiteral("Bad file mode")},
      {55, QStringLiteral("File already open")},
      {57, QStringLiteral("Device I/O error")},
      {58, QStringLiteral("File already exists")},
      {61, QStringLiteral("Disk full")},
      {62, QStringLiteral("Input past end of file")},
      {67, QStringLiteral("Too many files")},
      {68, QStringLiteral("Device unavailable")},
      {70, QStringLiteral("Permission denied")},
      {71, QStringLiteral("Disk not ready")},
      {74, QStringLiteral("Can't rename with different drive")},
      {75, QStringLiteral("Path/File access error")},
      {76, QStringLiteral("Path not found")},
      {91, QStringLiteral("Object variable not set")},
      {92, QStringLiteral("For loop not initialized")},
      {94, QStringLiteral("Invalid use of Null")},
      {322, QStringLiteral("Can't create necessary temporary file")},
      {424, QStringLiteral("Object required")},
      {429, QStringLiteral("ActiveX component can't create object")},
      {430, QStringLiteral("Class doesn't support Automation")},
      {432, QStringLiteral("File name or class name not found during Automation operation")},
      {438, QStringLiteral("Object doesn't support this property or method")},
      {440, QStringLiteral("Automation error")},
      {445, QStringLiteral("Object doesn't support this action")},
      {446, QStringLiteral("Object doesn't support named arguments")},
      {447, QStringLiteral("Object doesn't support current locale setting")},
      {448, QStringLiteral("Named argument not found")},
      {449, QStringLiteral("Argument not optional")},
      {450, QStringLiteral("Wrong number of arguments or invalid property assignment")},
      {451, QStringLiteral("Object not a collection")},
      {453, QStringLiteral("Specified DLL function not found")},
      {455, QStringLiteral("Code resource lock error")},
      {457, QStringLiteral("This key is already associated with an element of this collection")},
      {458, QStringLiteral("Variable uses an Automation type not supported in VBScript")},
      {462, QStringLiteral("The remote server machine does not exist or is unavailable")},
      {481, QStringLiteral("Invalid picture")},
      {500, QStringLiteral("Variable is undefined")},
      {501, QStringLiteral("Illegal assignment")},
      {502, QStringLiteral("Object not safe for scripting")},
      {503, QStringLiteral("Object not safe for initializing")},
      {504, QStringLiteral("Object not safe for creating")},
      {505, QStringLiteral("Invalid or unqualified reference")},
      {506, QStringLiteral("Class not defined")},
      {507, QStringLiteral("An exception occurred")},
      {1001, QStringLiteral("Out of memory")},
      {1002, QStringLiteral("Syntax error")},
      {1003, QStringLiteral("Expected ':'")},
      {1005, QStringLiteral("Expected '('")},
      {1006, QStringLiteral("Expected ')'")},
      {1007, QStringLiteral("Expected ']'")},
      {1010, QStringLiteral("Expected identifier")},
      {1011, QStringLiteral("Expected '='")},
      {1012, QStringLiteral("Expected 'If'")},
      {1013, QStringLiteral("Expected 'To'")},
      {1014, QStringLiteral("Expected 'End'")},
      {1015, QStringLiteral("Expected 'Function'")},
      {1016, QStringLiteral("Expected 'Sub'")},
      {1017, QStringLiteral("Expected 'Then'")},
      {1018, QStringLiteral("Expected 'Wend'")},
      {1019, QStringLiteral("Expected 'Loop'")},
      {1020, QStringLiteral("Expected 'Next'")},
      {1021, QStringLiteral("Expected 'Case'")},
      {1022, QStringLiteral("Expected 'Select'")},
      {1023, QStringLiteral("Expected expression")},
      {1024, QStringLiteral("Expected statement")},
      {1025, QStringLiteral("Expected end of statement")},
      {1026, QStringLiteral("Expected integer constant")},
      {1027, QStringLiteral("Expected 'While' or 'Until'")},
      {1028, QStringLiteral("Expected 'While', 'Until' or end of statement")},
      {1029, QStringLiteral("Expected 'With'")},
      {1030, QStringLiteral("Identifier too long")},
      {1031, QStringLiteral("Invalid number")},
      {1032, QStringLiteral("Invalid character")},
      {1033, QStringLiteral("Unterminated string constant")},
      {1034, QStringLiteral("Unterminated comment")},
      {1037, QStringLiteral("Invalid use of 'Me' keyword")},
      {1038, QStringLiteral("'loop' without 'do'")},
      {1039, QStringLiteral("Invalid 'exit' statement")},
      {1040, QStringLiteral("Invalid 'for' loop control variable")},
      {1041, QStringLiteral("Name redefined")},
      {1042, QStringLiteral("Must be first statement on the line")},
      {1043, QStringLiteral("Cannot assign to non-ByVal argument")},
      {1044, QStringLiteral("Cannot use parentheses when calling a Sub")},
      {1045, QStringLiteral("Expected literal constant")},
      {1046, QStringLiteral("Expected 'In'")},
      {1047, QStringLiteral("Expected 'Class'")},
      {1048, QStringLiteral("Must be defined inside a Class")},
      {1049, QStringLiteral("Expected Let or Set or Get in property declaration")},
      {1050, QStringLiteral("Expected 'Property'")},
      {1051, QStringLiteral("Number of arguments must be consistent across properties specification")},
      {1052, QStringLiteral("Cannot have multiple default property/method in a Class")},
      {1053, QStringLiteral("Class initialize or terminate do not have arguments")},
      {1054, QStringLiteral("Property set or let must have at least one argument")},
      {1055, QStringLiteral("Unexpected 'Next'")},
      {1056, QStringLiteral("'Default' can be specified only on 'Property' or 'Function' or 'Sub'")},
      {1057, QStringLiteral("'Default' specification must also specify 'Public'")},
      {1058, QStringLiteral("'Default' specification can only be on Property Get")},
      {5016, QStringLiteral("Regular Expression object expected")},
      {5017, QStringLiteral("Syntax error in regular expression")},
      {5018, QStringLiteral("Unexpected quantifier")},
      {5019, QStringLiteral("Expected ']' in regular expression")},
      {5020, QStringLiteral("Expected ')' in regular expression")},
      {5021, QStringLiteral("Invalid range in character set")},
      {32811, QStringLiteral("Element not found")},
      {65500, QStringLiteral("Script timed out")},
  };
  return table;
}

}  // namespace

// An unknown number gives an empty string, neither an error nor a new entry. Callers rely on this:
// ErrObject tests for it before choosing its fallback phrase, and a text added to the table
// replaces that phrase without further changes.
QString errorText(int number) { return errorTable().value(number); }

// Takes the strings by value and moves them into the members. After that the parameters are spent,
// so the body has to look at description_, not description.
ScriptError::ScriptError(int number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
  // Covers both a description left out and one passed as an empty string, so number 13 with an
  // empty text still reads "Type mismatch". A number outside the table keeps its empty
  // description.
  if (description_.isEmpty()) description_ = errorText(number);
}

// Gives the description as UTF-8 for code that knows only std::exception. Number and source are
// not part of this text.
const char* ScriptError::what() const noexcept {
  // The converted text is kept in the object because the returned pointer must outlive this call;
  // a local string would be gone on return. The pointer holds until what() is called again or the
  // exception is destroyed.
  what_ = description_.toStdString();
  return what_.c_str();
}

// Always leaves by exception. Callers depend on that: ErrObject::invoke ends in a raise with no
// return value after it, and code following a null check goes on to use the pointer.
void raise(int number) { throw ScriptError(number); }

// Names the culprit after the standard text: number 438 with Foo reads "Object doesn't support
// this property or method: 'Foo'". As the quoted name makes the description non-empty, the
// constructor does not look it up again, and an unknown number yields just the colon and the name.
void raise(int number, const QString& name) {
  throw ScriptError(number, errorText(number) + QStringLiteral(": '") + name + QLatin1Char('\''));
}

}  // namespace qv::vbs
