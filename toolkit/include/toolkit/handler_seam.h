// The handler seam: handlers the platform starts by itself (a change typed on a hardware
// keyboard, a focus moved by a touch) have no caller to stop when they fail, so the toolkit
// runs them through the seam the program installs (screens::RunHandler, which knows the
// data files' errors). Until one is installed, a failing handler stops and says what failed.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace toolkit {

using HandlerSeam = void (*)(QWidget* parent, const std::function<void()>& handler);

// The seam every handler the toolkit starts runs in from now on; nullptr: the default one.
void InstallHandlerSeam(HandlerSeam seam);
void RunInHandlerSeam(QWidget* parent, const std::function<void()>& handler);

// "Beklenmeyen bir hata oluştu: <what>": the message for a failure nobody foresaw.
QString UnexpectedFailureMessage(const std::exception& failure);

}  // namespace toolkit
