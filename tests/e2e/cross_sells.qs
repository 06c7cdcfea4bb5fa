# The cross-sell ads switched on, on every device profile: the main menu shows the banner of the
# first packaged ad, the banner opens the large ad page, its web button leads through the
# parental gate to the full-screen web view of the ad's page and back, the back button and the
# back key return to the banner; the next start shows the next ad (cross_sells.restart).
# options: --cross-sells
# devices: tablet phone tallphone
frames 1
until-label mommyMenu1 30000
advance 1500
tap-name theTabs/theCloseButton
advance 300
tap-name theTabs/mcAccept
advance 600
expect-trace link panel: ad init_pondle
screenshot 01-banner.png
tap-name thewebComponent/smallAd
advance 300
expect-named thewebComponent/backgroundAd
screenshot 02-large-ad.png
tap-name thewebComponent/webButton
advance 300
screenshot 03-gate.png
gate-answer right
advance 600
expect-trace web view: page https://www.quorbit-games.example/en_US/apps/pondle/index.html
tap-name thewebComponent/webController/buttonBack
advance 300
expect-trace web view: closed
screenshot 04-large-ad-again.png
key back
advance 300
screenshot 05-banner-again.png
expect-label mommyMenu1
