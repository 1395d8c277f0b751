' timeout: 200
Do : Loop ' expect runtime error: 65500
