#pragma once
// The product's short name, handed to the engine: it names the player's data folder and tags
// the player's own files ("quellmark-bindings").
namespace qm::app {

inline constexpr const char* PRODUCT_NAME = "quellmark";

}  // namespace qm::app
