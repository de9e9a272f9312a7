// A test program started again as a process of its own (a workstation, a
// tool), running one disabled test of the same program, and reading what it
// prints line by line.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QByteArray>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace tj::test {

// Starts this test program with only the disabled test `test` ("Suite.DISABLED_Name")
// and the extra environment entries. Standard error goes to the test's own.
inline std::unique_ptr<QProcess> startSelf(const QString& test, const std::vector<std::pair<QString, QString>>& env)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const auto& [key, value] : env)
        e.insert(key, value);
    p->setProcessEnvironment(e);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    return p;
}

// Reads the process's output until a line holding `text`; false when it
// ended or the time ran out first. Lines read on the way go to *seen.
inline bool waitForLine(QProcess& p, const QString& text, int timeoutMs = 60000, QStringList* seen = nullptr)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        while (p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine());
            if (seen)
                *seen << line;
            if (line.contains(text))
                return true;
        }
        if (p.state() == QProcess::NotRunning && !p.canReadLine())
            return false;
        p.waitForReadyRead(200);
    }
    return false;
}

// Reads the output of every process, in turn, until all have ended (or the
// time ran out: those still running are killed). Reading them together
// keeps each from waiting on a full pipe while another is read.
inline std::vector<QByteArray> collectOutputs(std::vector<std::unique_ptr<QProcess>>& processes, int timeoutMs)
{
    std::vector<QByteArray> out(processes.size());
    QElapsedTimer t;
    t.start();
    for (;;) {
        bool running = false;
        for (std::size_t i = 0; i < processes.size(); ++i) {
            QProcess& p = *processes[i];
            if (p.state() != QProcess::NotRunning) {
                running = true;
                p.waitForReadyRead(5);
            }
            out[i] += p.readAllStandardOutput();
        }
        if (!running)
            break;
        if (t.elapsed() > timeoutMs) {
            for (auto& p : processes)
                if (p->state() != QProcess::NotRunning) {
                    p->kill();
                    p->waitForFinished(5000);
                }
        }
    }
    for (std::size_t i = 0; i < processes.size(); ++i)
        out[i] += processes[i]->readAllStandardOutput();
    return out;
}

}  // namespace tj::test
