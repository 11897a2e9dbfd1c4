// The debug trace of the language managers: one line per event to the
// debugger output, written only while the process-wide switch is on. Nothing
// in the program turns it on; a developer does, to follow language changes.
#pragma once

#include "framework/core/String.h"

namespace orv_lang {

void setTraceEnabled(bool enabled);
bool isTraceEnabled();

// "orv_trace: <file> (<line>)", then " c=<context>" when there is a context,
// and a line break; cut to 1023 characters.
vexa::String formatTraceLine(int line, const char* sourceFile, const vexa::String& context);

}  // namespace orv_lang

// Writes the trace line to the debugger output.
void orv_trace(int line, const char* sourceFile, const vexa::String& context);
