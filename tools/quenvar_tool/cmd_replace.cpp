#include "tools/quenvar_tool/tool_common.h"

namespace qv::tool {

int runReplace(const QStringList& args) {
  (void)args;
  throw ToolError{ExitUsage, QStringLiteral("this command is not available in this build")};
}

}  // namespace qv::tool
