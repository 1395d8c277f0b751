// easytext
