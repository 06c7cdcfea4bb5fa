# The README's pictures, on the phone profile: the level menu of a first start, a maze of level 8
# (turns, a swim and headlights) with its cards placed, and the feeding game after it. Run by
# scripts/screenshots (make screenshots) in this folder.
# devices: phone
frames 1
until-label mommyMenu1 30000
advance 3000
tap-name mcAccept
advance 2000
tap-name playGame1
until-label levelMenu 10000
levels-until ready 20000
screenshot level-menu.png
tap-name segment1
until-label game 15000
advance 4500
maze-until ready 40000
maze-open 803
maze-until ready 40000
maze-solve
advance 500
screenshot maze.png
maze-go
maze-until ready 40000
maze-solve
maze-go
maze-until ready 40000
maze-solve
maze-go
maze-until feeding 40000
feed-until ready 30000
screenshot feeding.png
