#include "compiler/data_file.h"

namespace zyk {

void WriteDataSegments(CompileState&) {}

void FinishDataFile(CompileState&) {}

}  // namespace zyk
