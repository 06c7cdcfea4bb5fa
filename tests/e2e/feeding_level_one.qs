# devices: tablet phone tallphone
# Level 1 played through as a child plays it: from the main menu into the first level, the three
# mazes with their solutions, then the feeding game's three clump rounds, each fed its right
# clump; the level ends, the level menu opens the next level and the record keeps it (the
# restart checks). Screenshots of each round.
frames 1
until-label mommyMenu1 30000
advance 3000
tap-name mcAccept
advance 2000
tap-name playGame1
until-label levelMenu 10000
advance 8000
tap-name segment1
until-label game 15000
advance 4500
maze-until ready 40000
maze-solve
maze-go
maze-until ready 40000
maze-solve
maze-go
maze-until ready 40000
maze-solve
maze-go
maze-until feeding 40000
feed-until ready 30000
feed-expect round=1/3
feed-expect kind=clumps board=1
screenshot feeding-round1.png
dump-tree feeding-round1.txt
feed right 1
feed-until ready 40000
feed-expect round=2/3
screenshot feeding-round2.png
feed right 1
feed-until ready 40000
feed-expect round=3/3
screenshot feeding-round3.png
feed right 1
feed-until ended 40000
until-label levelMenu 20000
advance 3000
screenshot level-menu-after.png
expect-setting maxLevel 2
expect-setting gameLevel 1
