#pragma once
// The application state the frame loop drives (engine sources only).
namespace qf::detail {

void AppReset();
bool AppRunning();
void AppSetRunning(bool running);

}  // namespace qf::detail
