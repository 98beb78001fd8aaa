// What the web backend says itself.
#pragma once

#include <string>
#include <string_view>

namespace web {

// A picture that the page cannot have when its window opens: the host lost it, or the network
// went before the page kept it.
inline std::string pictureNotLoaded(std::string_view picture)
{
    return "A imagem " + std::string(picture)
           + " não pôde ser carregada: verifique a conexão e comece de novo.";
}

} // namespace web
