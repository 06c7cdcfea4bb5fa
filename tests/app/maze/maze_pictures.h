#pragma once
// The picture names the maze screen may show, for the test fixtures that give it stand-in
// pictures: the tiles, the decorations, the leaf piles, the help button and the background tile,
// then every command's tile icon and panel icon (the panel item's first frame).
#include <string>
#include <vector>

#include "app/maze/commandTable.h"

namespace mazepictures {

inline const std::vector<std::string>& sceneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"tile10000",
                                      "tile20000",
                                      "tile20001",
                                      "tile20002",
                                      "tileoriginTile0000",
                                      "tiledestinationTile0000",
                                      "tiledestinationTile0001",
                                      "tree0000",
                                      "pond0000",
                                      "Fish10000",
                                      "Fish10001",
                                      "tunnelMouth",
                                      "rock0000",
                                      "helpbuttonlib0001",
                                      "helpbuttonlib0002",
                                      "bgtile"};
        for (int i = 0; i < 12; ++i) n.push_back("leafpile00" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        return n;
    }();
    return names;
}

inline const std::vector<std::string>& commandIconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& c : quorbit::commandTable) {
            n.push_back(c.tileIcon);
            n.push_back(std::string(c.panelIcon) + "0000");
        }
        return n;
    }();
    return names;
}

} // namespace mazepictures
