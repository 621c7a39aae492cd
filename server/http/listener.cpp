#include "server/http/listener.h"

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include <http_parser.h>
#include <restinio/all.hpp>
#include <restinio/tls.hpp>

namespace fleet::http {

namespace {
using Handler = ApiRouter::RequestHandler;
using PlainTraits =
    restinio::traits_t<restinio::asio_timer_manager_t, restinio::null_logger_t, Handler>;
using TlsTraits =
    restinio::tls_traits_t<restinio::asio_timer_manager_t, restinio::null_logger_t, Handler>;

// What the HTTP parser itself accepts before it drops a connection without an answer. It is
// well above what the router answers 414/431 for, so oversized addresses and headers up to this
// size get a proper answer; beyond it the connection is closed.
constexpr std::size_t kParserHeaderLimit = 256 * 1024;

template <typename Settings>
void applyCommon(Settings& settings, const ListenerConfig& config, Handler handler,
                 std::atomic<std::uint16_t>& boundPort) {
    settings.address(config.host)
        .port(config.port)
        .request_handler(std::move(handler))
        // Bodies above our own limit still get a proper 413 from the router; this cap only
        // protects memory from absurd uploads.
        .incoming_http_msg_limits(restinio::incoming_http_msg_limits_t{}
                                      .max_body_size(config.maxBodyBytes * 8)
                                      .max_url_size(kParserHeaderLimit)
                                      .max_field_name_size(kParserHeaderLimit)
                                      .max_field_value_size(kParserHeaderLimit))
        .acceptor_post_bind_hook([&boundPort](asio::ip::tcp::acceptor& acceptor) {
            boundPort = acceptor.local_endpoint().port();
        })
        // An answer larger than one segment otherwise ends with a short segment held back
        // until the peer acknowledges the previous one, which a peer delaying its
        // acknowledgements does only after up to 40 ms.
        .socket_options_setter([](restinio::socket_options_t& options) {
            asio::error_code ignored;
            options.set_option(asio::ip::tcp::no_delay{true}, ignored);
        })
        .read_next_http_message_timelimit(std::chrono::seconds(60))
        .handle_request_timeout(std::chrono::minutes(10));
}

template <typename Traits, typename Configure>
void serve(const ListenerConfig& config, Configure configure,
           const std::function<void(std::uint16_t)>& onListening,
           const std::atomic<std::uint16_t>& boundPort, const std::function<void()>& drain) {
    using Server = restinio::http_server_t<Traits>;
    http_parser_set_max_header_size(static_cast<std::uint32_t>(kParserHeaderLimit));
    Server server{restinio::own_io_context(), [&](auto& settings) { configure(settings); }};

    std::thread drainer;
    asio::signal_set signals(server.io_context(), SIGINT, SIGTERM);
    signals.async_wait([&server, &drain, &drainer](const asio::error_code& ec, int) {
        if (!ec) {
            // Closes the acceptor only; the connections stay until the drain is done.
            server.close_async(
                [&server, &drain, &drainer] {
                    drainer = std::thread([&server, &drain] {
                        if (drain) {
                            drain();
                        }
                        server.io_context().stop();
                    });
                },
                [&server](std::exception_ptr) { server.io_context().stop(); });
        }
    });

    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < config.networkThreads; ++i) {
        threads.emplace_back([&server] { server.io_context().run(); });
    }
    try {
        // Binds now, so a taken port fails the start instead of a later request.
        server.open_sync();
        if (onListening) {
            onListening(boundPort.load());
        }
    } catch (...) {
        server.io_context().stop();
        for (auto& thread : threads) {
            thread.join();
        }
        throw;
    }
    for (auto& thread : threads) {
        thread.join();
    }
    if (drainer.joinable()) {
        drainer.join();
    }
}
}  // namespace

void runListener(const ListenerConfig& config, Handler handler,
                 const std::function<void(std::uint16_t)>& onListening,
                 const std::function<void()>& drain) {
    std::atomic<std::uint16_t> boundPort{config.port};
    if (!config.tlsCert.empty() && !config.tlsKey.empty()) {
        asio::ssl::context tls{asio::ssl::context::tls_server};
        tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
        tls.use_certificate_chain_file(config.tlsCert);
        tls.use_private_key_file(config.tlsKey, asio::ssl::context::pem);
        auto shared = std::make_shared<asio::ssl::context>(std::move(tls));
        serve<TlsTraits>(
            config,
            [&](auto& settings) {
                applyCommon(settings, config, std::move(handler), boundPort);
                settings.tls_context(shared);
            },
            onListening, boundPort, drain);
    } else {
        serve<PlainTraits>(
            config,
            [&](auto& settings) { applyCommon(settings, config, std::move(handler), boundPort); },
            onListening, boundPort, drain);
    }
}

}  // namespace fleet::http
