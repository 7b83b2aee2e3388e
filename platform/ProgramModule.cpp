/*
 * Loads a plug-in by trying two paths in order, the installed place and then the program's own
 * directory; the first that yields an object wins.
 */
#include "ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QStringList>

QObject* LoadProgramModule(const QString& file, QString& errors) {
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList why;
    for (const QString& path :
         {program.filePath(QStringLiteral(KVX_MODULE_FROM_PROGRAM "/") + file),
          program.filePath(file)}) {
        // Qt keeps a plug-in loaded once it is: the loader may go.
        QPluginLoader loader(path);
        if (QObject* module = loader.instance()) {
            return module;
        }
        why << loader.errorString();
    }
    // Reached only when both paths failed; on success the caller's errors string stays untouched.
    errors = why.join("; ");
    return nullptr;
}
