#include "tools/quenvar_tool/tool_common.h"

namespace qv::tool {

int runSpaces(const QStringList& args) {
  (void)args;
  throw ToolError{ExitUsage, QStringLiteral("this command is not available in this build")};
}

}  // namespace qv::tool
