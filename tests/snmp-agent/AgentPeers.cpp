#include "AgentPeers.h"

#include "platform/net/Socket.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace agent_test {

std::uint16_t FreeUdpPort()
{
    int error = 0;
    platform::net::Socket socket = platform::net::udpBind(platform::net::Endpoint{0, 0}, &error);
    return socket.valid() ? platform::net::localEndpoint(socket).port : 0;
}

std::unique_ptr<BSnmpAgent> StartAgent(std::shared_ptr<SnmpDataSource> source, SnmpAgentOptions options)
{
    options.bindAddress = {127, 0, 0, 1};
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (auto agent = BSnmpAgent::Create(FreeUdpPort(), source, {}, options))
            return agent;
    }
    return nullptr;
}

ToolRun RunTool(const std::string& command)
{
    ToolRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 512> chunk;
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr)
        run.output += chunk.data();
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool ToolPresent(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace agent_test
