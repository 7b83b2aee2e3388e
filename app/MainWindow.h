#pragma once

#include <memory>

class TForm1;

/// Makes the main window and stores it in Form1 while it is built; if building fails, Form1 is
/// null again and the error goes on to the caller.
std::unique_ptr<TForm1> CreateMainWindow();
