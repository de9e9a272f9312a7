// tjtool lis-listen DB: receives the analysers' results over TCP (HL7 in
// MLLP frames, ASTM in LIS1-A frames or plain), stores every message in the
// inbox before acknowledging it, and imports the inbox into the database on
// a thread of its own, with a connection of that thread. Runs until stopped
// (Ctrl+C, or SIGTERM from systemd).
//
// tjtool lis-import DB FILE...: imports message files the same way (copied
// into the inbox's folders, then archived or kept in error/), one line per
// message and a last line "导入 N 条，未导入 M 条".
//
// DB is the embedded database NAME or a server's database as a URI, opened
// as every command opens it.
#include "Command.h"

#include "laboratory/LabInbox.h"
#include "laboratory/LisListener.h"
#include "platform/db/PgConnection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char b = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &b, 1);
}

void say(const QString& text)
{
    tjtool::out(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + text);
    std::fflush(stdout);
}

// The value of "--name VALUE" (removed from args), or fallback.
QString option(QStringList& args, const QString& name, const QString& fallback = QString())
{
    const int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return fallback;
    const QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}

bool flag(QStringList& args, const QString& name)
{
    return args.removeAll(name) > 0;
}

// The inbox folder: the one given, else the centre's setting or the local
// folder of the database, under the name the client's import window uses
// (the embedded NAME, the server's database name).
QString inboxBase(const QString& given, tj::db::Connection& c, const QString& database)
{
    if (!given.isEmpty())
        return QFileInfo(given).absoluteFilePath();
    const QString name = tjtool::isServerDatabase(database) ? tj::db::PgConnection::databaseOf(database) : database;
    return tj::laboratory::LabInbox::DefaultBase(c, name);
}

int listen(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString address = option(args, QStringLiteral("--address"), QStringLiteral("127.0.0.1"));
    const QString portText = option(args, QStringLiteral("--port"), QStringLiteral("2575"));
    const bool storeOnly = flag(args, QStringLiteral("--store-only"));
    const QString given = option(args, QStringLiteral("--inbox"));
    if (args.isEmpty())
        return tjtool::usageError(QStringLiteral("lis-listen"));
    const QString database = args.takeFirst();
    bool ok = false;
    const int port = portText.toInt(&ok);
    QHostAddress host;
    if (!args.isEmpty() || !ok || port < 0 || port > 65535 || !host.setAddress(address))
        return tjtool::usageError(QStringLiteral("lis-listen"));
    // Refused early when the database cannot be opened; the importing
    // thread opens its own connection.
    const QString base = inboxBase(given, *tjtool::openAnyDatabase(database), database);

    tj::laboratory::LabInbox inbox(base);
    tj::laboratory::LisListener listener(inbox);
    QObject::connect(&listener, &tj::laboratory::LisListener::note, [](const QString& t) { say(t); });
    QString error;
    if (!listener.listen(host, quint16(port), &error)) {
        tjtool::err(error);
        return 1;
    }

    QThread thread;
    auto* worker = new tj::laboratory::InboxWorker(inbox, [database] { return tjtool::openAnyDatabase(database); });
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(worker, &tj::laboratory::InboxWorker::imported, [](const QString& t) { say(t); });
    QObject::connect(worker, &tj::laboratory::InboxWorker::failedToOpen, [](const QString& t) {
        say(QStringLiteral("无法打开数据库，消息留在收件箱：") + t);
    });
    if (!storeOnly) {
        QObject::connect(&listener, &tj::laboratory::LisListener::messageStored, worker,
                         &tj::laboratory::InboxWorker::run);
        thread.start();
        // Messages left waiting by an earlier run.
        QMetaObject::invokeMethod(worker, &tj::laboratory::InboxWorker::run, Qt::QueuedConnection);
    }

    if (::pipe(g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &listener);
        QObject::connect(notifier, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    say(QStringLiteral("在 %1:%2 接收检验结果（HL7/MLLP 与 ASTM），收件箱 %3%4")
            .arg(host.toString())
            .arg(listener.port())
            .arg(QDir::toNativeSeparators(inbox.base()),
                 storeOnly ? QStringLiteral("，只保存不导入") : QString()));
    const int code = QCoreApplication::exec();
    thread.quit();
    thread.wait();
    say(QStringLiteral("已停止"));
    return code;
}

int import(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString given = option(args, QStringLiteral("--inbox"));
    if (args.size() < 2)
        return tjtool::usageError(QStringLiteral("lis-import"));
    const QString database = args.takeFirst();
    if (args.isEmpty())
        return tjtool::usageError(QStringLiteral("lis-import"));
    auto c = tjtool::openAnyDatabase(database);
    tj::laboratory::LabInbox inbox(inboxBase(given, *c, database));
    QString error;
    if (!inbox.prepare(&error)) {
        tjtool::err(error);
        return 1;
    }
    tj::laboratory::InboxRunner runner(*c, inbox);
    int imported = 0, notImported = 0;
    bool allPlaced = true;
    for (const tj::laboratory::FileResult& f : runner.importFiles(args)) {
        allPlaced = allPlaced && f.imported;
        for (const tj::laboratory::MessageSummary& m : f.messages) {
            tjtool::out(m.line());
            imported += m.imported();
            notImported += m.notImported();
        }
    }
    tjtool::out(QStringLiteral("导入 %1 条，未导入 %2 条").arg(imported).arg(notImported));
    return allPlaced ? 0 : 1;
}

}  // namespace

TJTOOL_COMMAND("lis-listen",
               QStringLiteral("lis-listen NAME|URI [--address ADDRESS] [--port N] [--inbox FOLDER] [--store-only]"),
               QStringLiteral("receive analysers' results (HL7 over MLLP, ASTM over LIS1-A) on ADDRESS:N (127.0.0.1:2575); "
                              "every message is stored in the inbox before it is acknowledged and imported into data/NAME.db "
                              "or the URI's database"),
               listen);
TJTOOL_COMMAND("lis-import", QStringLiteral("lis-import NAME|URI FILE... [--inbox FOLDER]"),
               QStringLiteral("import HL7 or ASTM message files into data/NAME.db or the URI's database, one line per message, then "
                              "\"导入 N 条，未导入 M 条\"; exit code 1 when a result could not be placed"),
               import);
