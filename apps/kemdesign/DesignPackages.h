// The design packages the host has loaded.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLibrary;

// The design packages the host has loaded: shared libraries with an entry point
// Register, called once after loading. They stay loaded while the host runs.
class TDesignPackages {
public:
    TDesignPackages();
    ~TDesignPackages();
    TDesignPackages(const TDesignPackages&) = delete;
    TDesignPackages& operator=(const TDesignPackages&) = delete;

    // Loads the package and calls its Register. Raises EInvalidOperation "Cannot load
    // design package X: reason" when it does not load or has no Register; a package
    // loaded already is not registered twice.
    void Load(const QString& fileName);
    QStringList Loaded() const;

    // The packages the host loads without being told: the report designer's and the
    // platform controls', found beside the program or one folder up.
    static QStringList DefaultPackages(const QString& programDir);

private:
    std::vector<std::unique_ptr<QLibrary>> FLibraries;
};
