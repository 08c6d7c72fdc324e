// The design packages the host has loaded.
#include "apps/kemdesign/DesignPackages.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

using TRegisterProc = void (*)();

// DefaultPackages looks for these in this order, and reports them in that order.
const char* const DefaultNames[] = {"kemrp13.so", "kemstdctrls.so"};

} // namespace

TDesignPackages::TDesignPackages() = default;

// Freeing a QLibrary leaves the library loaded: what the packages registered stays
// valid until the process ends.
TDesignPackages::~TDesignPackages() = default;

void TDesignPackages::Load(const QString& fileName)
{
    // The path is made absolute so that the same package named relatively twice is still seen as
    // loaded; paths are compared as exact strings.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    for (const auto& library : FLibraries)
        if (library->fileName() == path)
            return;
    auto library = std::make_unique<QLibrary>(path);
    // A failed load raises before the library is recorded, so its QLibrary object is freed and a
    // later Load tries again.
    if (!library->load())
        throw EInvalidOperation(
            QStringLiteral("Cannot load design package %1: %2").arg(fileName, library->errorString()));
    auto registerProc = reinterpret_cast<TRegisterProc>(library->resolve("Register"));
    // A library without Register is not recorded either, so loading it again fails again in the
    // same way.
    if (!registerProc)
        throw EInvalidOperation(QStringLiteral("Cannot load design package %1: it has no Register").arg(fileName));
    // Register runs before the library is recorded: if it raises, the package is not in Loaded and
    // a later Load calls Register again.
    registerProc();
    FLibraries.push_back(std::move(library));
}

QStringList TDesignPackages::Loaded() const
{
    QStringList names;
    // The absolute paths, in load order.
    for (const auto& library : FLibraries)
        names.append(library->fileName());
    return names;
}

QStringList TDesignPackages::DefaultPackages(const QString& programDir)
{
    QStringList found;
    const QDir here(programDir);
    // Each name is looked for first in the program's folder, then one folder up; the break stops
    // at the first hit. A name found in neither is left out. For example, a hit at
    // programDir/../kemrp13.so is cleaned to the parent folder's path.
    for (const char* name : DefaultNames)
        for (const QString& dir : {here.path(), here.filePath(QStringLiteral(".."))}) {
            const QString candidate = QDir(dir).filePath(QLatin1String(name));
            if (QFileInfo::exists(candidate)) {
                found.append(QDir::cleanPath(candidate));
                break;
            }
        }
    return found;
}
