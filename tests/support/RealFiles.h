// Real files of other public projects kept beside the repository (never
// copied into it): ../shared/real-files from the repository root, or the
// folder named by TJ_REAL_FILES. Tests that use them skip when it is absent:
//
//   const QString dir = tj::test::realFiles("lab-messages");
//   if (dir.isEmpty()) GTEST_SKIP() << "no real files";
#pragma once

#include <QDir>
#include <QString>

namespace tj::test {

inline QString realFiles(const QString& sub)
{
    QString base = qEnvironmentVariable("TJ_REAL_FILES");
    if (base.isEmpty())
        base = QStringLiteral(TJ_TESTS_DIR "/../../shared/real-files");
    const QString dir = QDir(base).filePath(sub);
    return QDir(dir).exists() ? QDir::cleanPath(dir) : QString();
}

}  // namespace tj::test
