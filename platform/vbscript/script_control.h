#pragma once
// The script engine's public face: named host objects, code, procedures,
// a time-out and the last error. The engine itself lives beside this file.
