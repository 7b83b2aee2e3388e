#pragma once

#include <QString>

class QObject;

// Loading one of the program's modules (cmake/ProgramModules.cmake): where the installation puts
// it relative to the program, else beside the program, as in the build tree.

/// The module's plug-in object, or nullptr with why in errors. Qt keeps a plug-in loaded once it
/// is, so the object lives as long as the program.
QObject* LoadProgramModule(const QString& file, QString& errors);
