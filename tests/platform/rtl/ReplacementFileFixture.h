// A folder of its own for each replacement-file test, and what the tests share.
#pragma once

#include "platform/rtl/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

class ReplacementFileFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    QString Path(const QString& name) const { return Dir.filePath(name); }
    QStringList Files() const
    {
        return QDir(Dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    // Writes bytes through a replacement of name and commits it.
    static void Replace(
        const QString& name, const QByteArray& bytes, TReplacementFile::TLinks links = TReplacementFile::ReplaceLink)
    {
        TReplacementFile file(name, links);
        file.Stream().WriteBuffer(bytes.constData(), bytes.size());
        file.Commit();
    }

    static QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
    static struct stat LinkStat(const QString& name)
    {
        struct stat st {};
        ::lstat(QFile::encodeName(name).constData(), &st);
        return st;
    }

    QTemporaryDir Dir;
};
