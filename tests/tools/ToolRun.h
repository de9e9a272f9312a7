// Running the administrator's command line as an operator does: its exit
// code and what it printed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tj::test {

struct ToolRun {
    int code = -1;
    QString out;
    QString err;
    QString all() const { return out + err; }
};

// tjtool of this build with the arguments, the input on its standard input,
// in the environment given (the test's own when empty).
inline ToolRun tjtool(const QStringList& args, const QByteArray& input = {}, int waitMs = 30000,
                      const QProcessEnvironment& env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(QStringLiteral(TJ_RUNTIME_DIR "/tjtool"), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(waitMs);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace tj::test
