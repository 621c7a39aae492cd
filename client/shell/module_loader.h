#pragma once

#include <QFunctionPointer>
#include <QString>

namespace brenmoor {

// The program's own optional modules (libbrenmoor-<name>.so): the parts that pull in large
// libraries few sessions need (Qt Charts with its OpenGL stack, the workbook writer with its
// crypto library) are loaded the first time they are used, not at start-up. A module is looked
// for beside the program, then in the build's module folder; nothing from the environment
// chooses the path. Once loaded it stays for the program's life.
class ModuleLoader {
public:
    // The function `symbol` of module `name`, or null with `error` saying why.
    static QFunctionPointer resolve(const QString& name, const char* symbol,
                                    QString* error = nullptr);

    template <typename Function>
    static Function function(const QString& name, const char* symbol, QString* error = nullptr) {
        return reinterpret_cast<Function>(resolve(name, symbol, error));
    }
};

}  // namespace brenmoor
