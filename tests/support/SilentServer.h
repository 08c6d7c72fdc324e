// A server on the loopback that takes connections and never answers them.
#pragma once

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class TSilentServer {
public:
    TSilentServer()
    {
        FSocket = socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_GE(FSocket, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The kernel completes the connections it queues: nothing is ever read or sent.
        EXPECT_EQ(bind(FSocket, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(FSocket, 8), 0);
        EXPECT_EQ(getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length), 0);
        FPort = ntohs(address.sin_port);
    }
    ~TSilentServer()
    {
        if (FSocket >= 0)
            close(FSocket);
    }
    TSilentServer(const TSilentServer&) = delete;
    TSilentServer& operator=(const TSilentServer&) = delete;

    int Port() const { return FPort; }

private:
    int FSocket = -1;
    int FPort = 0;
};
