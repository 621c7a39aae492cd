/*
 * Finds a shared library by module name, loads it on the first request and looks up a function in
 * it. Loaded libraries stay in one process-wide table behind a mutex, so simultaneous first calls
 * load a module once and later calls skip the folder search.
 */
#include "shell/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace brenmoor {

namespace {

QStringList folders() {
    QStringList found;
    // applicationDirPath() needs the application object; without one this folder is left out.
    if (QCoreApplication::instance() != nullptr)
        found.append(QCoreApplication::applicationDirPath());
#ifdef BRENMOOR_MODULE_DIR
    found.append(QStringLiteral(BRENMOOR_MODULE_DIR));
#endif
    return found;
}

}  // namespace

QFunctionPointer ModuleLoader::resolve(const QString& name, const char* symbol, QString* error) {
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<QLibrary>> loaded;
    const QMutexLocker lock(&mutex);

    std::shared_ptr<QLibrary> library = loaded.value(name);
    if (!library) {
        const QString file = QStringLiteral("libbrenmoor-%1.so").arg(name);
        QString why = QStringLiteral("the module %1 is not installed").arg(file);
        for (const QString& folder : folders()) {
            const QString path = QDir(folder).filePath(file);
            if (!QFileInfo::exists(path))
                continue;
            auto candidate = std::make_shared<QLibrary>(path);
            if (candidate->load()) {
                library = candidate;
                break;
            }
            // A file that exists but does not load replaces the "not installed" text, and the
            // search goes on in the next folder.
            why = candidate->errorString();
        }
        if (!library) {
            if (error != nullptr)
                *error = why;
            return nullptr;
        }
        // Only successes are remembered, so a failed module is searched for again on the next
        // call.
        loaded.insert(name, library);
    }
    QFunctionPointer function = library->resolve(symbol);
    if (function == nullptr && error != nullptr)
        *error = library->errorString();
    return function;
}

}  // namespace brenmoor
