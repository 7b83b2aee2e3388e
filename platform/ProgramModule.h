#pragma once

#include <QObject>
#include <QString>

// Loading one of the program's modules (cmake/ProgramModules.cmake): where the installation puts
// it relative to the program, else beside the program, as in the build tree.

/// The module's plug-in object, or nullptr with why in errors. Qt keeps a plug-in loaded once it
/// is, so the object lives as long as the program.
QObject* LoadProgramModule(const QString& file, QString& errors);

/// The module's interface, from the first call that loads it on; nullptr with why in errors while
/// it does not load.
template <typename Interface> Interface* ProgramModuleAs(const QString& file, QString& errors) {
    static Interface* module = nullptr;
    if (module == nullptr) {
        module = qobject_cast<Interface*>(LoadProgramModule(file, errors));
    }
    return module;
}
