// An analyser on the loopback: connects to the listener, writes, and keeps
// what the listener answers.
#pragma once

#include "laboratory/LabMessage.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace tj::test {

// A sender: connects, writes, and keeps what the listener answers.
struct Sender {
    QTcpSocket socket;
    QByteArray received;
    explicit Sender(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(3000));
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Waits for n more bytes of answer and gives them.
    QByteArray answer(int n = 1)
    {
        const int before = int(seen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() >= before + n; }, 3000));
        seen = received.size();
        return received.mid(before);
    }
    // Waits for an MLLP frame of answer (up to FS CR).
    QByteArray mllpAnswer()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.indexOf("\x1c\r", seen) >= 0; }, 3000));
        const qsizetype end = received.indexOf("\x1c\r", seen) + 2;
        const QByteArray a = received.mid(seen, end - seen);
        seen = end;
        return a;
    }
    qsizetype seen = 0;
};

inline QByteArray mllp(const QByteArray& message)
{
    using namespace tj::laboratory;
    return QByteArray(1, ctl::VT) + message + ctl::FS + ctl::CR;
}

}  // namespace tj::test
