// A large centre's laboratory day on the embedded database: 10,000 results
// in 400 HL7 messages of 25 results each (one visit each, codes mapped,
// limits to judge against), imported message by message; and the listener
// acknowledging messages over loopback while the inbox is imported on its
// own thread: the time from a message's last byte to its acknowledgement.
//
//   build/bin/lab_import_bench            (goal: import <= 2 s, ACK <= 50 ms)
#include "laboratory/LabImport.h"
#include "laboratory/LabInbox.h"
#include "laboratory/LisListener.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <thread>

using namespace tj;
using db::SqlText;

namespace {

// 400 visits of 25 tests give the 10,000 results of the day.
constexpr int Visits = 400;
constexpr int Tests = 25;

// The catalogue, the visits with their result rows, the mapping.
void fill(db::Connection& c)
{
    // The whole catalogue and all visits are written in one transaction, committed at the end of
    // fill.
    db::Transaction t(c);
    c.execute("insert into pub_kshi(mcheng, kslbie) values('检验科', 12)");
    // Each new id is read back with max(id) right after its insert, inside the same transaction.
    const int ksid = int(c.scalar("select max(id) from pub_kshi").toInteger());
    c.execute(SqlText::format("insert into tjian_zhxmu_main(ksid, mcheng, xhao, sfxybben) values(%d, '生化全套', 1, '是')", ksid));
    const int zhxmid = int(c.scalar("select max(id) from tjian_zhxmu_main").toInteger());
    for (int i = 1; i <= Tests; ++i) {
        // Test i gets the limits i to i + 10 for both sexes. Its code T<i>, from the AU5800
        // source, is mapped to the item, and it is that code the OBX segments of message() carry.
        c.execute(SqlText::format("insert into tjian_xmu(ksid, mcheng, xhao, dwei, ckxxian1, cksxian1, ckxxian2, cksxian2, "
                                  "xxtshi, sxtshi, szjgbzhi) values(%d, '检验项目%d', %d, 'mmol/L', '%d', '%d', '%d', '%d', "
                                  "'偏低', '偏高', 1)",
                                  ksid, i, i, i, i + 10, i, i + 10));
        const int xmid = int(c.scalar("select max(id) from tjian_xmu").toInteger());
        c.execute(SqlText::format("insert into tjian_zhxmu_sub(zhxmid, xmid, bzhi) values(%d, %d, 1)", zhxmid, xmid));
        c.execute(SqlText::format("insert into tjian_jyan_dzhao(lyuan, dma, xmid) values('AU5800', 'T%d', %d)", i, xmid));
    }
    // Visit v gets the number 1-v, one charge line for the combined item, and a result row for
    // each of its 25 members. The result starts out equal to the item's normal value.
    for (int v = 1; v <= Visits; ++v) {
        c.execute(SqlText::format("insert into tjian_ryuan(xming, xbie) values('受检者%d', '%s')", v, v % 2 ? "男" : "女"));
        const int ryid = int(c.scalar("select max(id) from tjian_ryuan").toInteger());
        c.execute(SqlText::format("insert into tjian_sfei_main(tjhao, ryid, sfsjian) values('1-%d', %d, getdate())", v, ryid));
        const int sfid = int(c.scalar("select max(id) from tjian_sfei_main").toInteger());
        c.execute(SqlText::format("insert into tjian_sfei_sub(sfid, zhxmid, ysje, zkou, ssje) values(%d, %d, 100, 1, 100)", sfid, zhxmid));
        c.execute(SqlText::format(
            "insert into tjian_jguo(tjhao, zhxmid, xmid, xhao, jcjguo, dwei, ckxxian, cksxian, zcjguo, xxtshi, sxtshi) "
            "select '1-%d', b.zhxmid, a.id, a.xhao, a.zcjguo, a.dwei, a.ckxxian1, a.cksxian1, a.zcjguo, a.xxtshi, a.sxtshi "
            "from tjian_xmu a inner join tjian_zhxmu_sub b on b.xmid=a.id where b.zhxmid=%d",
            v, zhxmid));
    }
    t.commit();
}

QByteArray message(int visit)
{
    // The control id M<visit> and the OBR field 1-<visit> tie the message to its visit's number.
    QByteArray m = QStringLiteral("MSH|^~\\&|AU5800|LAB|||20250106083000||ORU^R01|M%1|P|2.3.1\rPID|1\rOBR|1||1-%1\r")
                       .arg(visit)
                       .toUtf8();
    for (int i = 1; i <= Tests; ++i) {
        // bounded(140) yields 0 to 139, so the value runs from i - 1.5 to i + 12.4. For i = 1 that
        // is -0.5 to 13.4 against limits of 1 to 11, so some results fall low, some high and most
        // in range. The global generator differs from run to run.
        const double value = i + QRandomGenerator::global()->bounded(140) / 10.0 - 1.5;
        // %1 is the test number in every place it appears, %2 the value with two decimals, and %3
        // the upper limit.
        m += QStringLiteral("OBX|%1|NM|T%1^Test %1||%2|mmol/L|%1-%3||||F\r").arg(i).arg(value, 0, 'f', 2).arg(i + 10).toUtf8();
    }
    return m;
}

std::unique_ptr<db::SqliteConnection> openDatabase(const QString& path)
{
    auto c = std::make_unique<db::SqliteConnection>(path);
    c->open();
    return c;
}

// Sorts a copy and takes index floor(p × n), clamped to the last element. For 400 samples, p =
// 0.95 gives index 380 and p = 1.0 the maximum; an empty vector gives 0.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("lab.db");
    {
        db::SqliteConnection c(path);
        c.open();
        schema::buildTemplate(c);
    }
    auto c = openDatabase(path);
    fill(*c);

    // The messages are generated once, so all three measurements import the same values.
    std::vector<QByteArray> messages;
    for (int v = 1; v <= Visits; ++v)
        messages.push_back(message(v));

    // 1. Importing the day: the 400 messages waiting in the inbox, one run
    // (each message its own transaction, the run's commits flushed to the
    // disk together before the files are archived).
    laboratory::LabInbox day(dir.filePath("day"));
    day.prepare();
    // All 400 files are in the inbox before the clock starts, so only the run itself is timed.
    for (int v = 0; v < Visits; ++v)
        day.store(messages[v], QStringLiteral(".hl7"));
    QElapsedTimer t;
    t.start();
    int written = 0;
    {
        // The runner lives in its own scope, so its teardown is inside the timing taken just
        // after.
        laboratory::InboxRunner runner(*c, day);
        for (const laboratory::FileResult& f : runner.runInbox())
            for (const laboratory::MessageSummary& s : f.messages)
                written += s.written;
    }
    const double inboxMs = double(t.nsecsElapsed()) / 1e6;
    // max(written, 1) keeps the per-result figure from dividing by zero when nothing was written.
    std::printf("import, inbox run: %d results in %d messages written in %.0f ms (%.1f µs a result; goal 2000 ms)\n",
                written, Visits, inboxMs, inboxMs * 1000 / std::max(written, 1));

    // The same messages one by one, every commit synced to the disk on its own.
    c->execute("update tjian_jguo set jcjguo=zcjguo, ycbzhi=0, tshi=''");
    c->execute("delete from tjian_jyan_rzhi");
    laboratory::LabImporter importer(*c);
    t.start();
    written = 0;
    for (int v = 0; v < Visits; ++v)
        for (const laboratory::MessageSummary& s : importer.importBytes(messages[v], QStringLiteral("m%1.hl7").arg(v)))
            written += s.written;
    const double oneByOneMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("import, message by message: %d results written in %.0f ms (%.1f µs a result)\n", written, oneByOneMs,
                oneByOneMs * 1000 / std::max(written, 1));

    // 2. The listener's acknowledgements while the inbox is imported.
    c->execute("update tjian_jguo set jcjguo=zcjguo, ycbzhi=0, tshi=''");
    c->execute("delete from tjian_jyan_rzhi");
    laboratory::LabInbox inbox(dir.filePath("lis"));
    // Port 0 lets the system pick a free port, which is read back before the sender connects.
    laboratory::LisListener listener(inbox);
    QString error;
    if (!listener.listen(QHostAddress::LocalHost, 0, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    QThread thread;
    // The worker opens its own connection to the same file through this factory. It is moved to
    // the thread and deleted there when the thread finishes. Because the worker lives in another
    // thread, each messageStored signal reaches run through that thread's event queue.
    auto* worker = new laboratory::InboxWorker(inbox, [path] { return std::unique_ptr<db::Connection>(openDatabase(path).release()); });
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(&listener, &laboratory::LisListener::messageStored, worker, &laboratory::InboxWorker::run);
    thread.start();

    std::vector<double> hl7, astm;
    const quint16 port = listener.port();
    // The sender uses blocking sockets on a thread of its own, while the main thread's event loop
    // serves the listener and delivers messageStored.
    std::thread sender([&] {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        s.waitForConnected(3000);
        s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QElapsedTimer clock;
        for (const QByteArray& m : messages) {
            // Each message goes out in MLLP framing: VT, the message, then FS and CR.
            s.write(QByteArray(1, laboratory::ctl::VT) + m + laboratory::ctl::FS + laboratory::ctl::CR);
            s.waitForBytesWritten(3000);
            // The clock starts once the last byte has been written, so it measures only the wait
            // for the acknowledgement.
            clock.start();
            QByteArray ack;
            // Reads until the FS CR that ends the acknowledgement, or until 3 s pass with no data.
            // A timed-out wait is still recorded.
            while (!ack.contains("\x1c\r") && s.waitForReadyRead(3000))
                ack += s.readAll();
            hl7.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        // ASTM: one transfer per message, records of 25 results in frames.
        QTcpSocket a;
        a.connectToHost(QHostAddress::LocalHost, port);
        a.waitForConnected(3000);
        a.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Waits up to 3 s for data and takes one byte, the listener's answer to ENQ or to a frame.
        auto answer = [&a] {
            while (a.bytesAvailable() == 0 && a.waitForReadyRead(3000)) {
            }
            return a.read(1);
        };
        // The ASTM part sends 100 transfers, each opened with ENQ and closed with EOT.
        for (int v = 1; v <= 100; ++v) {
            a.write(QByteArray(1, laboratory::ctl::ENQ));
            answer();
            QByteArray text = QStringLiteral("H|\\^&|||AU5800\rP|1\rO|1|1-%1\r").arg(v).toUtf8();
            for (int i = 1; i <= Tests; ++i)
                text += QStringLiteral("R|%1|^^^T%1|%2|mmol/L||N||F\r").arg(i).arg(i + 1).toUtf8();
            text += "L|1|N\r";
            int n = 1;
            // The text is cut into frames of at most 240 bytes with running frame numbers. The
            // frame whose end reaches the end of the text is sent as the last one.
            for (qsizetype at = 0; at < text.size(); at += 240, ++n) {
                const bool last = at + 240 >= text.size();
                a.write(laboratory::MakeFrame(n, text.mid(at, 240), last));
                a.waitForBytesWritten(3000);
                // Every frame's answer is awaited, but only the answer to the last frame is
                // recorded.
                clock.start();
                answer();
                if (last)
                    astm.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
            // No answer is awaited after EOT.
            a.write(QByteArray(1, laboratory::ctl::EOT));
            a.waitForBytesWritten(3000);
        }
        // A queued call, because quit is asked for from the sender thread and must run in the main
        // thread's event loop.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // The event loop runs until the sender queues the quit.
    app.exec();
    sender.join();
    // Stopping the worker's thread also deletes the worker through the finished connection.
    thread.quit();
    thread.wait();
    std::printf("HL7 ACK after the last byte (%zu messages of %d results): median %.2f ms, 95%% %.2f ms, max %.2f ms (goal 50 ms)\n",
                hl7.size(), Tests, percentile(hl7, 0.5), percentile(hl7, 0.95), percentile(hl7, 1.0));
    std::printf("ASTM ACK of the last frame (%zu messages of %d results): median %.2f ms, 95%% %.2f ms, max %.2f ms (goal 50 ms)\n",
                astm.size(), Tests, percentile(astm, 0.5), percentile(astm, 0.95), percentile(astm, 1.0));
    // Counted on the main connection: log rows with clztai = 1 that the worker wrote during the
    // listener run.
    std::printf("imported meanwhile: %lld results\n",
                c->scalar("select count(*) from tjian_jyan_rzhi where clztai=1").toInteger());
    return 0;
}
