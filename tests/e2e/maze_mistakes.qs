# What a child gets wrong in a maze: Go with a gap left empty (the caterpillar stops there, says
# a try-again line and goes back to its start), a second failure (the gap then shows its hint),
# drops where no gap takes a command (a block, the start, a gap already locked) that bounce back,
# and then the maze solved.
# devices: tablet phone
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
maze-until ready 40000
maze-go
advance 300
maze-expect enable=0
maze-until ready 30000
maze-expect failures=1
maze-go
maze-until ready 30000
maze-expect failures=2
maze-expect gap wants=forward
maze-expect hint
advance 1200
screenshot maze-hint.png
maze-drop forward block
maze-drop forward start
maze-expect failures=2
maze-solve
maze-expect locked
maze-drop forward gap1
maze-expect locked
screenshot maze-bounced.png
maze-go
maze-until ready 40000
maze-expect round=2/3 level=1 enable=1 failures=0
