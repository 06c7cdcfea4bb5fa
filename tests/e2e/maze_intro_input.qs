# The first maze of a run: while the intro voices play after the help movie, the panel's cards
# and the target take no finger alike; once the maze is ready a card dropped onto the gap stays
# and the first tap on the target starts the caterpillar.
# devices: phone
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
advance 13000
expect-trace help movie QRB_Help_Forward over
maze-expect enable=0
maze-drop forward gap1
maze-expect cell 1 2 gap wants=forward>up$
maze-until ready 40000
maze-drop forward gap1
maze-expect cell 1 2 gap wants=forward>up command=forward
maze-go
advance 3000
maze-until target 20000
