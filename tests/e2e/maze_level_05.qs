# Level 5 (climb is new) played for the first time: its three mazes solved from the
# solutions quorbit-maze check finds, Go on the target, the caterpillar's run through to the end
# of the walk-off, until the maze game asks for the feeding game. Pictures of the first maze's
# run as it goes.
frames 1
until-label mommyMenu1 30000
advance 1500
tap-name playGame1
until-label levelMenu 10000
advance 8000
tap-name segment5
until-label game 15000
maze-until ready 60000
# its new command's help movie played through, to the last frame, with its voice
expect-trace help movie QRB_Help_Climb over at frame 120/120
maze-expect round=1/3 level=5 enable=1 failures=0
maze-solve
maze-expect locked
maze-go
advance 3000
screenshot run-3s.png
advance 3000
screenshot run-6s.png
advance 4000
screenshot run-10s.png
maze-until ready 90000
maze-expect round=2/3 level=5 enable=1 failures=0
maze-solve
maze-go
maze-until ready 90000
maze-expect round=3/3 level=5 enable=1 failures=0
maze-solve
maze-go
maze-until feeding 90000
maze-expect ended=1
