def fibl(n):
    a = 0
    b = 0
    if n < 2:
        return n
    a = fibl(n - 1)
    b = fibl(n - 2)
    return a + b


print(fibl(25))
