/*
 * Keeps the hooks pointer non-null by falling back to a do-nothing object.
 */
#include "app/script_hooks.h"

namespace qv {

namespace {
ScriptHooks g_none;
ScriptHooks* g_hooks = &g_none;
}  // namespace

ScriptHooks& scriptHooks() { return *g_hooks; }
void setScriptHooks(ScriptHooks* hooks) { g_hooks = hooks ? hooks : &g_none; }

}  // namespace qv
